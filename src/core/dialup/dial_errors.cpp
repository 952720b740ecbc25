/*
 * Puts the ways a dial can fail into one space of int codes and turns a code back into text for
 * the user. DialErrorForWaitStatus and DialErrorForSpawnFailure make codes, and DialErrorText
 * takes the exit and signal ranges apart with the same base constants, so a changed base moves
 * both sides together. A code without a text of its own still yields a message that carries its
 * number.
 */
#include "core/dialup/dial_errors.h"

#include "core/dialup/ras_types.h"
#include "core/platform/translate.h"

#include <array>
#include <cerrno>
#include <string_view>
#include <sys/wait.h>

namespace nb {
namespace {

// By pppd's exit status, as its manual numbers them.
constexpr std::array<std::string_view, 20> kExitTexts = {
    NB_TRANSLATE_NOOP("DialErrors", "拨号程序已结束，连接未能建立。"),
    NB_TRANSLATE_NOOP("DialErrors", "拨号程序发生严重错误（系统调用失败或内存不足）。"),
    NB_TRANSLATE_NOOP("DialErrors", "拨号连接的参数有误，拨号程序不能接受。"),
    NB_TRANSLATE_NOOP("DialErrors", "拨号程序没有所需的权限（需要 root 权限）。"),
    NB_TRANSLATE_NOOP("DialErrors", "系统内核不支持 PPP，无法建立拨号连接。"),
    NB_TRANSLATE_NOOP("DialErrors", "拨号程序已被终止。"),
    NB_TRANSLATE_NOOP("DialErrors", "无法锁定上网卡的端口，端口可能正被其他程序使用。"),
    NB_TRANSLATE_NOOP("DialErrors", "无法打开上网卡的端口。"),
    NB_TRANSLATE_NOOP("DialErrors", "拨号失败：上网卡没有应答或未能接通。"),
    NB_TRANSLATE_NOOP("DialErrors", "无法运行拨号程序的 pty 命令。"),
    NB_TRANSLATE_NOOP("DialErrors", "与网络的 PPP 协商失败。"),
    NB_TRANSLATE_NOOP("DialErrors", "对方未能通过验证。"),
    NB_TRANSLATE_NOOP("DialErrors", "连接因空闲时间过长而断开。"),
    NB_TRANSLATE_NOOP("DialErrors", "连接已达到时间限制而断开。"),
    NB_TRANSLATE_NOOP("DialErrors", "已协商回拨，请等待对方来电。"),
    NB_TRANSLATE_NOOP("DialErrors", "对方没有响应，连接已断开。"),
    NB_TRANSLATE_NOOP("DialErrors", "上网卡已挂断。"),
    NB_TRANSLATE_NOOP("DialErrors", "检测到串口回环，PPP 协商失败。"),
    NB_TRANSLATE_NOOP("DialErrors", "上网卡的初始化脚本失败。"),
    NB_TRANSLATE_NOOP("DialErrors", "用户名或口令未通过验证。"),
};

} // namespace

// Exit status 16 becomes 1016, and a death by SIGTERM, signal 15, becomes 1315. A status that is
// neither an exit nor a signal is treated as exit status 1.
int DialErrorForWaitStatus(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return kDialSignalBase + WTERMSIG(waitStatus);
    return kDialExitBase + (WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1);
}

int DialErrorForSpawnFailure(int error) {
    // ENOTDIR means that a part of the path is not a folder, so the program cannot be there
    // either.
    if (error == ENOENT || error == ENOTDIR) return kDialPppdMissing;
    if (error == EACCES || error == EPERM) return kDialPppdNotPermitted;
    return kDialPppdNotStarted;
}

std::string DialErrorText(int code) {
    // The exit status is the index into kExitTexts, so the order of the table matters: 1008 gives
    // index 8, the text for a dial that was not answered or connected.
    if (code >= kDialExitBase && code < kDialExitBase + static_cast<int>(kExitTexts.size()))
        return Tr("DialErrors", kExitTexts[static_cast<std::size_t>(code - kDialExitBase)].data());
    // Statuses 20 to 255 have no entry in the table; 1042 shows the number 42.
    if (code >= kDialExitBase && code < kDialExitBase + 256)
        return WithArg(Tr("DialErrors", "拨号程序异常退出（退出码 %1）。"), std::to_string(code - kDialExitBase));
    // Covers signals 1 to 64; the base itself is left out because there is no signal 0. A code of
    // 1309 shows 9.
    if (code > kDialSignalBase && code < kDialSignalBase + 65)
        return WithArg(Tr("DialErrors", "拨号程序意外终止（信号 %1）。"), std::to_string(code - kDialSignalBase));
    // The range tests above come first, so a code listed here must lie outside 1000 to 1255 and
    // 1301 to 1364 to reach its text.
    switch (code) {
    case kDialPppdMissing: return Tr("DialErrors", "找不到拨号程序 pppd，请安装 ppp 软件包或检查 pppd 的路径设置。");
    case kDialPppdNotPermitted:
        return Tr("DialErrors", "没有运行拨号程序 pppd 的权限。\n请把当前用户加入 dip 组（sudo adduser $USER dip），重新登录后再试。");
    case kDialPppdNotStarted: return Tr("DialErrors", "无法启动拨号程序 pppd。");
    case kDialSetupMissing:
        return Tr("DialErrors", "拨号号码或端口与系统的拨号设置不同，而本机没有 polkit（pkexec），程序不能修改系统的拨号设置。");
    case kDialSetupRefused:
        return Tr("DialErrors", "拨号号码或端口与系统的拨号设置不同，修改系统的拨号设置需要管理员授权，但没有得到授权。");
    case kDialSetupFailed: return Tr("DialErrors", "修改系统的拨号设置失败。");
    case kDialSetupBadValue:
        return Tr("DialErrors", "系统的拨号设置只能使用 /dev 下的端口，以及由 0-9 * # + 组成、最多32位的号码。");
    case kRasInvalidHandle: return Tr("DialErrors", "该连接已不存在。");
    case kRasInvalidParameter: return Tr("DialErrors", "号码、用户名或口令含有不允许的字符，或者过长。");
    case kRasInvalidName: return Tr("DialErrors", "拨号连接的名称无效。");
    case kRasEntryExists: return Tr("DialErrors", "同名的拨号连接已存在。");
    case kRasCannotWritePhoneBook: return Tr("DialErrors", "无法写入拨号连接的文件。");
    case kRasEntryNotFound: return Tr("DialErrors", "找不到拨号连接。");
    default: return WithArg(Tr("DialErrors", "未知的拨号错误（%1）。"), std::to_string(code));
    }
}

} // namespace nb
