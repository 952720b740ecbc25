<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于LUMO NB-3150</source>
        <translation>About LUMO NB-3150</translation>
    </message>
    <message>
        <source>CDMA2000 1x 数据卡管理程序
版权所有 (C) LUMO 通信</source>
        <translation>CDMA2000 1x data card manager
Copyright (C) LUMO Communications</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CCallDetailDlg</name>
    <message>
        <source>通话历史</source>
        <translation>Call history</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>通话时长</source>
        <translation>Duration</translation>
    </message>
</context>
<context>
    <name>CCallListDlg</name>
    <message>
        <source>已拨电话</source>
        <translation>Dialled calls</translation>
    </message>
    <message>
        <source>已接电话</source>
        <translation>Answered calls</translation>
    </message>
    <message>
        <source>未接电话</source>
        <translation>Missed calls</translation>
    </message>
    <message>
        <source>电话号码</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>通话时长</source>
        <translation>Duration</translation>
    </message>
</context>
<context>
    <name>CCallPage</name>
    <message>
        <source>拨打电话</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>拨打</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>挂断</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>时间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>无效的电话号码!</source>
        <translation>Invalid phone number!</translation>
    </message>
    <message>
        <source>通话因为内部错误而中止!</source>
        <translation>The call was ended by an internal error!</translation>
    </message>
    <message>
        <source>开始呼叫</source>
        <translation>Calling</translation>
    </message>
    <message>
        <source>呼叫已接通！</source>
        <translation>Call connected!</translation>
    </message>
    <message>
        <source>呼叫已挂断！</source>
        <translation>Call ended!</translation>
    </message>
</context>
<context>
    <name>CCardApp</name>
    <message numerus="yes">
        <source>磁盘已满，%n 条通话和短信记录未能保存。</source>
        <translation>
            <numerusform>The disk is full: %n entry of the call and message history could not be saved.</numerusform>
            <numerusform>The disk is full: %n entries of the call and message history could not be saved.</numerusform>
        </translation>
    </message>
    <message>
        <source>程序文件夹 %1 属于其他用户，或者其他用户也能写入。为了保护您的短信和电话本，程序将退出。请使用您自己的、其他用户不能写入的文件夹（chmod go-w）。</source>
        <translation>The program folder %1 belongs to another user, or others may write to it. To protect your messages and phone book the program ends. Use a folder of your own that others cannot write to (chmod go-w).</translation>
    </message>
    <message>
        <source>通信端口不能正确配置！请重新启动操作系统</source>
        <translation>The port cannot be set up! Please restart the operating system</translation>
    </message>
    <message>
        <source>不能准备程序文件夹 %1（%2）。请检查磁盘空间和文件夹的权限，然后重新启动程序。</source>
        <translation>The program folder %1 cannot be prepared (%2). Check the free disk space and the folder&apos;s permissions, then start the program again.</translation>
    </message>
    <message>
        <source>程序所在的目录太深，请重新安装！</source>
        <translation>The program&apos;s folder is nested too deeply. Please reinstall!</translation>
    </message>
    <message>
        <source>不能正常初始化网络参数，程序将退出！</source>
        <translation>The network settings cannot be set up. The program quits!</translation>
    </message>
    <message>
        <source>设置文件 %1 不是普通文件（而是 FIFO、设备或文件夹），程序不能从中读取设置：请删除它或换成普通文件后再试。</source>
        <translation>The settings file %1 is no regular file (but a FIFO, a device or a folder), so no settings can be read from it: delete it or put a regular file in its place, then try again.</translation>
    </message>
    <message>
        <source>没有读取设置文件 %1 的权限：它应当属于您并且您能读写（chmod 600），请改正后再试。</source>
        <translation>You have no right to read the settings file %1: it should be yours and readable and writable by you (chmod 600). Put that right, then try again.</translation>
    </message>
    <message>
        <source>设置文件 %1 不能读取（%2）。</source>
        <translation>The settings file %1 cannot be read (%2).</translation>
    </message>
</context>
<context>
    <name>CContactDlg</name>
    <message>
        <source>电话簿记录</source>
        <translation>Phone book entry</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>姓</source>
        <translation>Surname</translation>
    </message>
    <message>
        <source>名</source>
        <translation>Given name</translation>
    </message>
    <message>
        <source>手机号码</source>
        <translation>Mobile number</translation>
    </message>
    <message>
        <source>家庭电话</source>
        <translation>Home phone</translation>
    </message>
    <message>
        <source>工作电话</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>国家</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>省</source>
        <translation>Province</translation>
    </message>
    <message>
        <source>市</source>
        <translation>City</translation>
    </message>
    <message>
        <source>邮编</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>街道</source>
        <translation>Street</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CConversationsDlg</name>
    <message>
        <source>已拨电话 %1</source>
        <translation>Dialled call %1</translation>
    </message>
    <message>
        <source>已接电话 %1</source>
        <translation>Answered call %1</translation>
    </message>
    <message>
        <source>未接电话 %1</source>
        <translation>Missed call %1</translation>
    </message>
    <message>
        <source>短信对话</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>对话</source>
        <translation>Conversations</translation>
    </message>
    <message>
        <source>添加到电话簿</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>短信和通话</source>
        <translation>Messages and calls</translation>
    </message>
    <message>
        <source>回复</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>回复的内容</source>
        <translation>Your reply</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>正在发送短信！</source>
        <translation>Sending the message!</translation>
    </message>
</context>
<context>
    <name>CDesktopNotifier</name>
    <message>
        <source>新短信</source>
        <translation>New message</translation>
    </message>
    <message>
        <source>RUIM卡上有 %1 条未读短信</source>
        <translation>%1 unread messages on the RUIM card</translation>
    </message>
    <message>
        <source>收到一条新短信</source>
        <translation>A new message has arrived</translation>
    </message>
    <message>
        <source>未知号码</source>
        <translation>Unknown number</translation>
    </message>
    <message>
        <source>未接来电</source>
        <translation>Missed call</translation>
    </message>
    <message>
        <source>网络连接已断开</source>
        <translation>Connection dropped</translation>
    </message>
    <message>
        <source>数据连接意外中断，程序已恢复到正常状态</source>
        <translation>The data connection broke off unexpectedly; the program is back to its normal state</translation>
    </message>
    <message>
        <source>回复</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>回拨</source>
        <translation>Call back</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>来电</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>%1 的新短信</source>
        <translation>New message from %1</translation>
    </message>
    <message>
        <source>本计费周期的上网时间达到套餐 %1 小时的 80%</source>
        <translation>This billing cycle has used 80% of its %1 hour time allowance</translation>
    </message>
    <message>
        <source>本计费周期的上网时间套餐 %1 小时已用完</source>
        <translation>The time allowance of %1 hours for this billing cycle is used up</translation>
    </message>
    <message>
        <source>本计费周期已用流量达到套餐 %1 MB 的 80%</source>
        <translation>This billing cycle has used 80% of its %1 MB data allowance</translation>
    </message>
    <message>
        <source>本计费周期的流量套餐 %1 MB 已用完</source>
        <translation>The data allowance of %1 MB for this billing cycle is used up</translation>
    </message>
    <message>
        <source>流量提醒</source>
        <translation>Data allowance</translation>
    </message>
    <message>
        <source>上网时间提醒</source>
        <translation>Time allowance</translation>
    </message>
    <message>
        <source>通信端口已经失效</source>
        <translation>The card&apos;s port has stopped working</translation>
    </message>
    <message>
        <source>上网卡插回后程序将自动恢复</source>
        <translation>Put the card back in and the program carries on by itself</translation>
    </message>
</context>
<context>
    <name>CDialPromptDlg</name>
    <message>
        <source>拨号提示</source>
        <translation>Dialling</translation>
    </message>
</context>
<context>
    <name>CDialupPage</name>
    <message>
        <source>模拟连接：不经过 pppd，流量是演示数据</source>
        <translation>Simulated link: no pppd, the traffic is made up</translation>
    </message>
    <message>
        <source>连接rerar</source>
        <translation>Dial-up connection</translation>
    </message>
    <message>
        <source>拨号上网</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>口令</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>使用已保存的口令</source>
        <translation>Use the saved password</translation>
    </message>
    <message>
        <source>拨号</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>连接信息</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>连接时间</source>
        <translation>Connected for</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>发送速率</source>
        <translation>Send rate</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>接收速率</source>
        <translation>Receive rate</translation>
    </message>
    <message>
        <source>本计费周期剩余</source>
        <translation>Left this billing cycle</translation>
    </message>
    <message>
        <source>自动重新拨号</source>
        <translation>Dialling again</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>CHelpWindow</name>
    <message>
        <source>LUMO NB-3150 帮助</source>
        <translation>LUMO NB-3150 Help</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>找不到帮助文件，请重新安装程序！</source>
        <translation>The help file cannot be found. Please reinstall the program!</translation>
    </message>
</context>
<context>
    <name>CHistoryChooserPage</name>
    <message>
        <source>发送短信</source>
        <translation>Sent messages</translation>
    </message>
    <message>
        <source>接收短信</source>
        <translation>Received messages</translation>
    </message>
    <message>
        <source>拨打电话</source>
        <translation>Dialled calls</translation>
    </message>
    <message>
        <source>已接电话</source>
        <translation>Answered calls</translation>
    </message>
    <message>
        <source>未接电话</source>
        <translation>Missed calls</translation>
    </message>
    <message>
        <source>上网记录</source>
        <translation>Internet sessions</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>选择要查看的历史类型</source>
        <translation>Choose the history to view</translation>
    </message>
</context>
<context>
    <name>CHistoryListDlg</name>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>CImportPreviewDlg</name>
    <message>
        <source>没有姓名和号码</source>
        <translation>no name and no number</translation>
    </message>
    <message>
        <source>不完整（名片没有结束，或引号没有配对）</source>
        <translation>cut short (a card without its end, or a quote never closed)</translation>
    </message>
    <message>
        <source>无法识别的行</source>
        <translation>a line that cannot be read</translation>
    </message>
    <message>
        <source>列数与标题行不同</source>
        <translation>not as many columns as the header</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>导入联系人</source>
        <translation>Import contacts</translation>
    </message>
    <message>
        <source>新联系人：%1
号码与已有联系人相同：%2
无法导入：%3</source>
        <translation>New contacts: %1
Same number as an existing contact: %2
Cannot be imported: %3</translation>
    </message>
    <message>
        <source>……还有 %1 行</source>
        <translation>... and %1 more lines</translation>
    </message>
    <message>
        <source>合并到已有联系人（只填入它没有的内容）</source>
        <translation>Merge into the existing contact (only what it lacks)</translation>
    </message>
    <message>
        <source>跳过这些联系人</source>
        <translation>Skip these contacts</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CIncomingCallPage</name>
    <message>
        <source>接听电话</source>
        <translation>Answer call</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>无法接通！</source>
        <translation>The call could not be connected!</translation>
    </message>
    <message>
        <source>通话因为内部错误而中止!</source>
        <translation>The call was ended by an internal error!</translation>
    </message>
    <message>
        <source>通话！</source>
        <translation>Call in progress!</translation>
    </message>
    <message>
        <source>通话结束！</source>
        <translation>Call ended!</translation>
    </message>
    <message>
        <source>存入电话簿</source>
        <translation>Add contact</translation>
    </message>
</context>
<context>
    <name>CLowSignalDlg</name>
    <message>
        <source>您所在区域信号低于您在拨号设置里的值，确定继续吗？</source>
        <translation>The signal here is below the value in your dial-up settings. Connect anyway?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>CNetRecordDlg</name>
    <message>
        <source>上网记录</source>
        <translation>Internet sessions</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>清空记录</source>
        <translation>Clear records</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>接收数据量</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>发送数据量</source>
        <translation>Sent</translation>
    </message>
</context>
<context>
    <name>CPhoneBookDlg</name>
    <message>
        <source>姓</source>
        <translation>Surname</translation>
    </message>
    <message>
        <source>名</source>
        <translation>Given name</translation>
    </message>
    <message>
        <source>手机号码</source>
        <translation>Mobile number</translation>
    </message>
    <message>
        <source>家庭电话</source>
        <translation>Home phone</translation>
    </message>
    <message>
        <source>E_mail地址</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>工作电话</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>邮政编码</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>导出记录为文本文件</source>
        <translation>Export entries as a text file</translation>
    </message>
    <message>
        <source>电话簿</source>
        <translation>Phone book</translation>
    </message>
    <message>
        <source>添加(&amp;S)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>修改(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>该记录未能正确添加！</source>
        <translation>The entry could not be added!</translation>
    </message>
    <message>
        <source>该记录已经不存在了！</source>
        <translation>The entry no longer exists!</translation>
    </message>
    <message>
        <source>地址簿的导出文件创建失败，本次操作无效！</source>
        <translation>The export file of the phone book could not be created. Nothing was exported!</translation>
    </message>
    <message>
        <source>导出电话簿</source>
        <translation>Export the phone book</translation>
    </message>
    <message>
        <source>导入联系人</source>
        <translation>Import contacts</translation>
    </message>
    <message>
        <source>文件太大，不是电话簿文件，没有导入任何内容。</source>
        <translation>The file is too big to be a phone book. Nothing was imported.</translation>
    </message>
    <message>
        <source>这不是文本文件，没有导入任何内容。</source>
        <translation>This is not a text file. Nothing was imported.</translation>
    </message>
    <message>
        <source>无法识别文件的编码（请使用 UTF-8），没有导入任何内容。</source>
        <translation>The file&apos;s encoding cannot be recognised (please use UTF-8). Nothing was imported.</translation>
    </message>
    <message>
        <source>CSV 文件的第一行没有可识别的字段名，没有导入任何内容。</source>
        <translation>The first line of the CSV file names no field the phone book knows. Nothing was imported.</translation>
    </message>
    <message>
        <source>文件中没有联系人。</source>
        <translation>There are no contacts in the file.</translation>
    </message>
    <message>
        <source>导入(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>无法读取这个文件，没有导入任何内容。</source>
        <translation>This file cannot be read. Nothing was imported.</translation>
    </message>
</context>
<context>
    <name>CPinDlg</name>
    <message>
        <source>RUIM卡被锁!</source>
        <translation>RUIM card locked!</translation>
    </message>
    <message>
        <source>输入4位PIN码:</source>
        <translation>Enter the 4-digit PIN:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>Give up</translation>
    </message>
    <message numerus="yes">
        <source>可以输入PIN码 %n 次</source>
        <translation>
            <numerusform>You can enter the PIN %n more time</numerusform>
            <numerusform>You can enter the PIN %n more times</numerusform>
        </translation>
    </message>
    <message>
        <source>输入PIN码3次不正确,不能继续输入</source>
        <translation>Wrong PIN entered 3 times: no more attempts allowed</translation>
    </message>
    <message>
        <source>请输入4位PIN码</source>
        <translation>Please enter the 4-digit PIN</translation>
    </message>
    <message>
        <source>输入的PIN码不正确!</source>
        <translation>The PIN is not correct!</translation>
    </message>
</context>
<context>
    <name>CRecordDetailDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CRecordList</name>
    <message>
        <source>搜索姓名、号码或短信内容</source>
        <translation>Search names, numbers or message text</translation>
    </message>
    <message>
        <source>搜索姓名或号码</source>
        <translation>Search names or numbers</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>CServicePage</name>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>CSetting_Dial_page</name>
    <message>
        <source>请设定需要检测信号的次数（1-10） </source>
        <translation>Number of signal readings to check (1-10) </translation>
    </message>
    <message>
        <source>拨号前取最近若干次信号的平均值，不高于最低值时先询问是否继续拨号。</source>
        <translation>Before dialling, the latest readings are averaged; when the average is not above the lowest value, you are asked whether to connect anyway.</translation>
    </message>
    <message>
        <source>请键入一个整数。</source>
        <translation>Please type a whole number.</translation>
    </message>
    <message>
        <source>请设定最低可靠拨号上网信号值（0-31） </source>
        <translation>Lowest signal to dial at (0-31) </translation>
    </message>
    <message>
        <source>请填入一个在%1和%2之间的整数。</source>
        <translation>Please enter a whole number from %1 to %2.</translation>
    </message>
</context>
<context>
    <name>CSetting_Ring_page</name>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>声音文件(*.wav)</source>
        <translation>Sound files (*.wav)</translation>
    </message>
    <message>
        <source>来电铃声</source>
        <translation>Ring tone</translation>
    </message>
    <message>
        <source>来信提示</source>
        <translation>Message tone</translation>
    </message>
    <message>
        <source>浏览(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>浏览(&amp;C)...</source>
        <translation>B&amp;rowse...</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>在桌面通知中显示来电和新短信</source>
        <translation>Show incoming calls and new messages as desktop notifications</translation>
    </message>
    <message>
        <source>试听选中的声音</source>
        <translation>Listen to the selected sound</translation>
    </message>
    <message>
        <source>该声音文件不能播放！</source>
        <translation>This sound file cannot be played!</translation>
    </message>
    <message>
        <source>总在最前</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>主窗口总在其他程序的窗口之上</source>
        <translation>The main window stays above the windows of other programs</translation>
    </message>
    <message>
        <source>没有可用的声音输出设备，不能播放声音。</source>
        <translation>There is no sound output device: no sound can be played.</translation>
    </message>
</context>
<context>
    <name>CSetting_Skin_page</name>
    <message>
        <source>皮肤</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
</context>
<context>
    <name>CSetting_Usage_page</name>
    <message>
        <source>不限</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>套餐用完时断开连接</source>
        <translation>Disconnect when an allowance is used up</translation>
    </message>
    <message>
        <source>连接意外断开后自动重新拨号</source>
        <translation>Dial again when the connection drops</translation>
    </message>
    <message>
        <source>计费周期开始日</source>
        <translation>Billing cycle starts on day</translation>
    </message>
    <message>
        <source>每个周期的流量套餐</source>
        <translation>Data allowance per cycle</translation>
    </message>
    <message>
        <source>每个周期的上网时间(小时)</source>
        <translation>Time allowance per cycle (hours)</translation>
    </message>
    <message>
        <source>用到套餐的 80% 和 100% 时各提醒一次；短于开始日的月份从月末开始。</source>
        <translation>You are told once at 80% and once at 100% of an allowance. In a month shorter than the start day, the cycle starts on its last day.</translation>
    </message>
</context>
<context>
    <name>CSetting_sheet</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>铃声</source>
        <translation>Ring tones</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>拨号</source>
        <translation>Dial-up</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应用(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>皮肤设置将在程序下一次启动时生效！</source>
        <translation>The new skin takes effect the next time the program starts!</translation>
    </message>
    <message>
        <source>流量</source>
        <translation>Data plan</translation>
    </message>
</context>
<context>
    <name>CSimulatedCard</name>
    <message>
        <source>欢迎使用 LUMO NB-3150！这是模拟卡上的一条短信。</source>
        <translation>Welcome to LUMO NB-3150! This is a message on the simulated card.</translation>
    </message>
</context>
<context>
    <name>CSleepWatch</name>
    <message>
        <source>先断开数据连接并保存上网记录</source>
        <translation>Ending the data connection and saving its usage record first</translation>
    </message>
</context>
<context>
    <name>CSmsDetailDlg</name>
    <message>
        <source>短信历史</source>
        <translation>Message history</translation>
    </message>
    <message>
        <source>手机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>CSmsInboxDlg</name>
    <message>
        <source>已收短信</source>
        <translation>Received messages</translation>
    </message>
    <message>
        <source>无法解码的短信</source>
        <translation>Undecodable message</translation>
    </message>
</context>
<context>
    <name>CSmsListDlg</name>
    <message>
        <source>电话号码</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>短信内容</source>
        <translation>Message text</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>CSmsOutboxDlg</name>
    <message>
        <source>已发短信</source>
        <translation>Sent messages</translation>
    </message>
</context>
<context>
    <name>CSmsReadPage</name>
    <message>
        <source>读取短信</source>
        <translation>Read messages</translation>
    </message>
    <message>
        <source>手机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>短信内容</source>
        <translation>Message text</translation>
    </message>
    <message>
        <source>回复</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>下一条</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>短信接收因超时关闭！</source>
        <translation>Reading the message timed out!</translation>
    </message>
    <message>
        <source>短信接收可能因信号差失败！</source>
        <translation>Reading the message may have failed because of a weak signal!</translation>
    </message>
    <message>
        <source>短信接收因错误关闭！</source>
        <translation>Reading the message stopped on an error!</translation>
    </message>
    <message>
        <source>新收到短消息</source>
        <translation>New message received</translation>
    </message>
    <message>
        <source>RUIM卡上无短信！</source>
        <translation>No messages on the RUIM card!</translation>
    </message>
    <message numerus="yes">
        <source>RUIM卡上有 %n 条短信</source>
        <translation>
            <numerusform>%n message on the RUIM card</numerusform>
            <numerusform>%n messages on the RUIM card</numerusform>
        </translation>
    </message>
    <message>
        <source>不支持的短信编码方式！</source>
        <translation>The message uses an encoding that is not supported!</translation>
    </message>
    <message>
        <source>短信无法保存：数据库和暂存文件都无法写入。</source>
        <translation>The message could not be saved: neither the database nor the holding file can be written.</translation>
    </message>
    <message>
        <source>短信未读取，仍保存在RUIM卡上：暂存文件无法写入（%1）</source>
        <translation>The message was not read and is still on the RUIM: the holding file cannot be written (%1)</translation>
    </message>
    <message>
        <source>短信暂时无法存入数据库，已保存在暂存文件中，下次存储成功时将自动补存。</source>
        <translation>The message cannot be stored in the database just now. It is kept in a holding file and will be stored the next time storing succeeds.</translation>
    </message>
    <message>
        <source>这是RUIM卡上的最后一条短信</source>
        <translation>The last message on the RUIM</translation>
    </message>
</context>
<context>
    <name>CSmsSendPage</name>
    <message>
        <source>无效的电话号码!</source>
        <translation>Invalid phone number!</translation>
    </message>
    <message>
        <source>发送短信</source>
        <translation>Send message</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>短信内容</source>
        <translation>Message text</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>输入的短信长度超过最大限制</source>
        <translation>The message is longer than the limit</translation>
    </message>
    <message>
        <source>短信发送因超时关闭！请重发！</source>
        <translation>Sending timed out! Please send again!</translation>
    </message>
    <message>
        <source>短信发送可能因信号差失败！</source>
        <translation>Sending may have failed because of a weak signal!</translation>
    </message>
    <message>
        <source>短信发送因错误关闭！请重发！</source>
        <translation>Sending stopped on an error! Please send again!</translation>
    </message>
    <message>
        <source>正在发送短信！</source>
        <translation>Sending the message!</translation>
    </message>
    <message>
        <source>短信发送成功！</source>
        <translation>Message sent!</translation>
    </message>
    <message>
        <source>短信发送失败！</source>
        <translation>The message could not be sent!</translation>
    </message>
    <message>
        <source>本设备不支持短信业务！</source>
        <translation>This device does not support messages!</translation>
    </message>
    <message>
        <source>页面上有一条还没有发送的短信，要用新的内容替换它吗？</source>
        <translation>The page holds a message that has not been sent. Replace it with the new one?</translation>
    </message>
    <message>
        <source>写给 %1 的短信已保存为草稿</source>
        <translation>The message to %1 is kept as a draft</translation>
    </message>
    <message>
        <source>已恢复写给 %1 的草稿</source>
        <translation>The draft to %1 is back</translation>
    </message>
    <message>
        <source>号码或姓名，多个用“;”隔开</source>
        <translation>Number or name; several with &quot;;&quot; between</translation>
    </message>
    <message>
        <source>短信内容（超过70个字时分成几条发送）</source>
        <translation>Message text (over 70 characters it goes as several messages)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>%n 条短信</source>
        <translation>
            <numerusform>%n message</numerusform>
            <numerusform>%n messages</numerusform>
        </translation>
    </message>
    <message>
        <source>已取消，没有发送</source>
        <translation>cancelled, not sent</translation>
    </message>
</context>
<context>
    <name>CSpeedWnd</name>
    <message>
        <source>网速监控窗口</source>
        <translation>Speed monitor</translation>
    </message>
    <message>
        <source>满格 %1 KB/s</source>
        <translation>Full bar %1 KB/s</translation>
    </message>
    <message>
        <source>尚无数据</source>
        <translation>No figures yet</translation>
    </message>
    <message>
        <source>接收 %1 KB/s，发送 %2 KB/s</source>
        <translation>Receiving %1 KB/s, sending %2 KB/s</translation>
    </message>
    <message>
        <source>本次已接收 %1 KB，已发送 %2 KB</source>
        <translation>This session: %1 KB received, %2 KB sent</translation>
    </message>
    <message>
        <source>连接时间 %1</source>
        <translation>Connected for %1</translation>
    </message>
</context>
<context>
    <name>CSplashDlg</name>
    <message>
        <source>检查通信端口！...</source>
        <translation>Checking the port!...</translation>
    </message>
    <message>
        <source>装载皮肤！...</source>
        <translation>Loading the skin!...</translation>
    </message>
    <message>
        <source>检查RAS网络连接状态...</source>
        <translation>Checking dial-up connections...</translation>
    </message>
    <message>
        <source>准备支持RAS网络...</source>
        <translation>Preparing dial-up networking...</translation>
    </message>
    <message>
        <source>打开端口...</source>
        <translation>Opening the port...</translation>
    </message>
    <message>
        <source>检查RUIM卡...</source>
        <translation>Checking the RUIM card...</translation>
    </message>
    <message>
        <source>启动短信数量检查...</source>
        <translation>Counting the messages...</translation>
    </message>
    <message>
        <source>启动来信和来电监控...装载配置参数...检查皮肤控件的安装...</source>
        <translation>Watching for messages and calls... loading the settings... checking the skin component...</translation>
    </message>
</context>
<context>
    <name>CStartupSequence</name>
    <message>
        <source>请检查设备是否连接到计算机</source>
        <translation>Please check that the card is connected to the computer</translation>
    </message>
    <message>
        <source>RAS网络错误</source>
        <translation>Dial-up networking error</translation>
    </message>
    <message>
        <source>程序的注册表被破坏！</source>
        <translation>The program&apos;s settings are damaged!</translation>
    </message>
    <message>
        <source>安装的ADO版本太低！请重新安装高于2.5版本的ADO！</source>
        <translation>The installed database library is too old! Please install a newer version!</translation>
    </message>
    <message>
        <source>ADO没有被正常安装或被破坏！</source>
        <translation>The database library is not installed properly or is damaged!</translation>
    </message>
    <message>
        <source>皮肤控件没有被正常安装或被破坏！</source>
        <translation>The skin component is not installed properly or is damaged!</translation>
    </message>
    <message>
        <source>通信端口不能正确配置！请重新启动操作系统
上网卡端口正被其他程序使用（例如 minicom 或 pppd），或者锁文件夹 /var/lock 中留有它的旧锁文件：请关闭那个程序（或请管理员删除旧锁文件）后再试。</source>
        <translation>The port cannot be set up! Please restart the operating system
The card&apos;s port is in use by another program (minicom or pppd, for example), or an old lock file of it is left in the lock folder /var/lock: close that program (or have an administrator delete the old lock file) and try again.</translation>
    </message>
    <message>
        <source>通信端口不能正确配置！请重新启动操作系统
没有使用上网卡端口的权限：请把当前用户加入 dialout 组（sudo adduser $USER dialout），重新登录后再试。</source>
        <translation>The port cannot be set up! Please restart the operating system
You have no right to use the card&apos;s port: add your user to the dialout group (sudo adduser $USER dialout), log in again and retry.</translation>
    </message>
    <message>
        <source>通信端口不能正确配置！请重新启动操作系统</source>
        <translation>The port cannot be set up! Please restart the operating system</translation>
    </message>
    <message>
        <source>程序内部出错，退出！</source>
        <translation>Internal error in the program. Quitting!</translation>
    </message>
    <message>
        <source>通信端口不能使用！</source>
        <translation>The port cannot be used!</translation>
    </message>
</context>
<context>
    <name>CStoreWorker</name>
    <message>
        <source>磁盘已满，通话和短信记录暂时无法保存。磁盘有空余空间后将自动保存。</source>
        <translation>The disk is full: the call and message history cannot be saved for now. It is saved by itself once the disk has free space again.</translation>
    </message>
</context>
<context>
    <name>CUsageSummaryView</name>
    <message>
        <source>流量统计</source>
        <translation>Usage totals</translation>
    </message>
    <message>
        <source>时段</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>数据量</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>连接时间</source>
        <translation>Connected time</translation>
    </message>
    <message>
        <source>运营商数字</source>
        <translation>Carrier&apos;s figure</translation>
    </message>
    <message>
        <source>运营商数字(MB)</source>
        <translation>Carrier&apos;s figure (MB)</translation>
    </message>
    <message>
        <source>按运营商数字更正</source>
        <translation>Correct to carrier&apos;s figure</translation>
    </message>
    <message>
        <source>清除更正</source>
        <translation>Clear correction</translation>
    </message>
    <message>
        <source>本计费周期每日流量 (MB)</source>
        <translation>Data per day this billing cycle (MB)</translation>
    </message>
    <message>
        <source>发送 %1，接收 %2</source>
        <translation>Sent %1, received %2</translation>
    </message>
    <message>
        <source>（按运营商数字更正）</source>
        <translation> (corrected to the carrier&apos;s figure)</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>本周</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>本计费周期（%1 至 %2）</source>
        <translation>This billing cycle (%1 to %2)</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Received</translation>
    </message>
</context>
<context>
    <name>CallerPair</name>
    <message>
        <source>未知号码</source>
        <translation>Unknown number</translation>
    </message>
</context>
<context>
    <name>CardEntry</name>
    <message>
        <source>RAS网络错误！程序退出！</source>
        <translation>Dial-up networking error! The program quits!</translation>
    </message>
    <message>
        <source>操作系统的拨号连接被破坏！请重新试！</source>
        <translation>The system&apos;s dial-up connection is damaged! Please try again!</translation>
    </message>
    <message>
        <source>设备正在初始化！请稍候再操作</source>
        <translation>The card is starting up! Please wait a moment and try again</translation>
    </message>
    <message>
        <source>系统的拨号网络服务出错！</source>
        <translation>The system&apos;s dial-up networking service failed!</translation>
    </message>
    <message>
        <source>清除上次未关闭的连接！</source>
        <translation>Clearing a connection left open last time!</translation>
    </message>
</context>
<context>
    <name>DbConnection</name>
    <message>
        <source>%1 不是普通文件，不能用作数据库。</source>
        <translation>%1 is not a regular file and cannot hold the database.</translation>
    </message>
    <message>
        <source>磁盘已满，无法保存。请腾出磁盘空间后再试。</source>
        <translation>The disk is full: nothing could be saved. Free some disk space and try again.</translation>
    </message>
</context>
<context>
    <name>DialErrors</name>
    <message>
        <source>拨号号码或端口与系统的拨号设置不同，而本机没有 polkit（pkexec），程序不能修改系统的拨号设置。</source>
        <translation>The number or port differs from the system&apos;s dial-up settings, and without polkit (pkexec) the program cannot change them.</translation>
    </message>
    <message>
        <source>拨号号码或端口与系统的拨号设置不同，修改系统的拨号设置需要管理员授权，但没有得到授权。</source>
        <translation>The number or port differs from the system&apos;s dial-up settings; changing them needs an administrator, who did not allow it.</translation>
    </message>
    <message>
        <source>修改系统的拨号设置失败。</source>
        <translation>The system&apos;s dial-up settings could not be changed.</translation>
    </message>
    <message>
        <source>系统的拨号设置只能使用 /dev 下的端口，以及由 0-9 * # + 组成、最多32位的号码。</source>
        <translation>The system&apos;s dial-up settings take only a port under /dev and a number of at most 32 of 0-9 * # +.</translation>
    </message>
    <message>
        <source>
请管理员运行：%1</source>
        <translation>
Ask an administrator to run: %1</translation>
    </message>
    <message>
        <source>拨号程序已结束，连接未能建立。</source>
        <translation>The dialler ended without making a connection.</translation>
    </message>
    <message>
        <source>拨号程序发生严重错误（系统调用失败或内存不足）。</source>
        <translation>The dialler hit a fatal error (a system call failed or memory ran out).</translation>
    </message>
    <message>
        <source>拨号连接的参数有误，拨号程序不能接受。</source>
        <translation>The dialler refused the connection&apos;s settings.</translation>
    </message>
    <message>
        <source>拨号程序没有所需的权限（需要 root 权限）。</source>
        <translation>The dialler lacks the rights it needs (root rights are required).</translation>
    </message>
    <message>
        <source>系统内核不支持 PPP，无法建立拨号连接。</source>
        <translation>The kernel does not support PPP: no dial-up connection is possible.</translation>
    </message>
    <message>
        <source>拨号程序已被终止。</source>
        <translation>The dialler was stopped.</translation>
    </message>
    <message>
        <source>无法锁定上网卡的端口，端口可能正被其他程序使用。</source>
        <translation>The card&apos;s port cannot be locked; another program may be using it.</translation>
    </message>
    <message>
        <source>无法打开上网卡的端口。</source>
        <translation>The card&apos;s port cannot be opened.</translation>
    </message>
    <message>
        <source>拨号失败：上网卡没有应答或未能接通。</source>
        <translation>Dialling failed: the card did not answer or could not connect.</translation>
    </message>
    <message>
        <source>无法运行拨号程序的 pty 命令。</source>
        <translation>The dialler&apos;s pty command could not be run.</translation>
    </message>
    <message>
        <source>与网络的 PPP 协商失败。</source>
        <translation>PPP negotiation with the network failed.</translation>
    </message>
    <message>
        <source>对方未能通过验证。</source>
        <translation>The network failed authentication.</translation>
    </message>
    <message>
        <source>连接因空闲时间过长而断开。</source>
        <translation>The connection was idle too long and was closed.</translation>
    </message>
    <message>
        <source>连接已达到时间限制而断开。</source>
        <translation>The connection reached its time limit and was closed.</translation>
    </message>
    <message>
        <source>已协商回拨，请等待对方来电。</source>
        <translation>Callback was agreed: wait for the call.</translation>
    </message>
    <message>
        <source>对方没有响应，连接已断开。</source>
        <translation>The network stopped responding; the connection was closed.</translation>
    </message>
    <message>
        <source>上网卡已挂断。</source>
        <translation>The card hung up.</translation>
    </message>
    <message>
        <source>检测到串口回环，PPP 协商失败。</source>
        <translation>A loopback on the serial line was detected; PPP negotiation failed.</translation>
    </message>
    <message>
        <source>上网卡的初始化脚本失败。</source>
        <translation>The card&apos;s start-up script failed.</translation>
    </message>
    <message>
        <source>用户名或口令未通过验证。</source>
        <translation>The user name or password was not accepted.</translation>
    </message>
    <message>
        <source>拨号程序异常退出（退出码 %1）。</source>
        <translation>The dialler ended abnormally (exit code %1).</translation>
    </message>
    <message>
        <source>拨号程序意外终止（信号 %1）。</source>
        <translation>The dialler was ended unexpectedly (signal %1).</translation>
    </message>
    <message>
        <source>找不到拨号程序 pppd，请安装 ppp 软件包或检查 pppd 的路径设置。</source>
        <translation>The dialler pppd cannot be found. Please install the ppp package or check the pppd path in the settings.</translation>
    </message>
    <message>
        <source>没有运行拨号程序 pppd 的权限。
请把当前用户加入 dip 组（sudo adduser $USER dip），重新登录后再试。</source>
        <translation>You have no right to run the dialler pppd.
Add your user to the dip group (sudo adduser $USER dip), log in again and retry.</translation>
    </message>
    <message>
        <source>无法启动拨号程序 pppd。</source>
        <translation>The dialler pppd could not be started.</translation>
    </message>
    <message>
        <source>该连接已不存在。</source>
        <translation>The connection no longer exists.</translation>
    </message>
    <message>
        <source>号码、用户名或口令含有不允许的字符，或者过长。</source>
        <translation>The number, user name or password holds a character that is not allowed, or is too long.</translation>
    </message>
    <message>
        <source>拨号连接的名称无效。</source>
        <translation>The name of the dial-up connection is not valid.</translation>
    </message>
    <message>
        <source>同名的拨号连接已存在。</source>
        <translation>A dial-up connection of that name already exists.</translation>
    </message>
    <message>
        <source>无法写入拨号连接的文件。</source>
        <translation>The dial-up connection&apos;s file cannot be written.</translation>
    </message>
    <message>
        <source>找不到拨号连接。</source>
        <translation>The dial-up connection cannot be found.</translation>
    </message>
    <message>
        <source>未知的拨号错误（%1）。</source>
        <translation>Unknown dial-up error (%1).</translation>
    </message>
</context>
<context>
    <name>DialupSession</name>
    <message>
        <source>已断开连接！</source>
        <translation>Disconnected!</translation>
    </message>
    <message>
        <source>已建立连接！</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>已打开端口！</source>
        <translation>Port opened!</translation>
    </message>
    <message>
        <source>已连接设备！</source>
        <translation>Device connected!</translation>
    </message>
    <message>
        <source>正在验证用户和口令...</source>
        <translation>Checking user name and password...</translation>
    </message>
    <message>
        <source>发出验证通知</source>
        <translation>Authentication notice sent</translation>
    </message>
    <message>
        <source>通过验证！</source>
        <translation>Authenticated!</translation>
    </message>
    <message>
        <source>程序的拨号还未完成，请稍后再关闭程序！</source>
        <translation>The program is still dialling. Please close it later!</translation>
    </message>
    <message>
        <source>拨号连接错误！</source>
        <translation>Dial-up connection error!</translation>
    </message>
    <message>
        <source>请选择正确的拨号连接</source>
        <translation>Please choose the right dial-up connection</translation>
    </message>
    <message>
        <source>拨号失败！请重拨...</source>
        <translation>Dialling failed! Please dial again...</translation>
    </message>
    <message>
        <source>正在清理错误的连接！</source>
        <translation>Cleaning up the failed connection!</translation>
    </message>
    <message>
        <source>检查到RAS网络已断！程序将恢复到正常状态...</source>
        <translation>The dial-up connection has dropped! The program returns to its normal state...</translation>
    </message>
    <message>
        <source>正在断开连接...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message>
        <source>正在查询短信！</source>
        <translation>Checking for messages!</translation>
    </message>
    <message>
        <source>未连接！</source>
        <translation>Not connected!</translation>
    </message>
    <message>
        <source>已停止自动重新拨号。</source>
        <translation>Stopped dialling again.</translation>
    </message>
    <message>
        <source>通话或短信结束后重新拨号</source>
        <translation>Dialling again once the call or message is done</translation>
    </message>
</context>
<context>
    <name>InstanceWatcher</name>
    <message>
        <source>文件夹 %1 不属于当前用户，或者其他用户也能进入。程序无法保证只运行一份，因此不能启动。请删除这个文件夹（或者设置 XDG_RUNTIME_DIR）后再启动程序。</source>
        <translation>The folder %1 does not belong to you, or others may enter it. The program cannot make sure only one copy runs, so it does not start. Remove that folder (or set XDG_RUNTIME_DIR) and start the program again.</translation>
    </message>
</context>
<context>
    <name>ListMenu</name>
    <message>
        <source>回复短信</source>
        <translation>Reply</translation>
    </message>
    <message>
        <source>拨打电话</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送短信</source>
        <translation>Send message</translation>
    </message>
    <message>
        <source>删除记录</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>删除所有记录</source>
        <translation>Delete all entries</translation>
    </message>
    <message>
        <source>编辑记录</source>
        <translation>Edit entry</translation>
    </message>
    <message>
        <source>添加记录</source>
        <translation>Add entry</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>导出记录为文本文件</source>
        <translation>Export entries as a text file</translation>
    </message>
    <message>
        <source>转发短信</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>重发短信</source>
        <translation>Send again</translation>
    </message>
    <message>
        <source>查看对话</source>
        <translation>View conversation</translation>
    </message>
    <message>
        <source>添加到电话簿</source>
        <translation>Add contact</translation>
    </message>
    <message>
        <source>导出为 vCard 文件</source>
        <translation>Export as a vCard file</translation>
    </message>
    <message>
        <source>导出为 CSV 文件</source>
        <translation>Export as a CSV file</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message numerus="yes">
        <source>确定要删除“%1”中的全部 %n 条记录吗？删除后无法恢复。</source>
        <translation>
            <numerusform>Delete the %n record of “%1”? It cannot be restored.</numerusform>
            <numerusform>Delete all %n records of “%1”? They cannot be restored.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReconnectSchedule</name>
    <message>
        <source>%1 秒后重新拨号（第 %2 次，共 %3 次）</source>
        <translation>Dialling again in %1 s (try %2 of %3)</translation>
    </message>
</context>
<context>
    <name>RemoteClient</name>
    <message>
        <source>程序没有运行</source>
        <translation>the program is not running</translation>
    </message>
    <message>
        <source>正在运行的程序不属于当前用户</source>
        <translation>the running program belongs to another user</translation>
    </message>
    <message>
        <source>请求没有送到正在运行的程序</source>
        <translation>the request did not reach the running program</translation>
    </message>
    <message>
        <source>程序没有及时回答</source>
        <translation>the program did not answer in time</translation>
    </message>
    <message>
        <source>程序的回答无法读取</source>
        <translation>the program&apos;s answer cannot be read</translation>
    </message>
    <message>
        <source>程序在回答之前已退出</source>
        <translation>the program ended before it answered</translation>
    </message>
    <message>
        <source>程序拒绝了请求</source>
        <translation>the program refused the request</translation>
    </message>
    <message>
        <source>号码只能由 0-9 * # + 组成，最多32位</source>
        <translation>a number may hold only 0-9 * # + and at most 32 of them</translation>
    </message>
    <message>
        <source>短信内容应为1到140个字符</source>
        <translation>a message must have 1 to 140 characters</translation>
    </message>
</context>
<context>
    <name>RuimCheck</name>
    <message>
        <source>未检查到RUIM卡！</source>
        <translation>No RUIM card found!</translation>
    </message>
    <message>
        <source>RUIM卡已被锁定！</source>
        <translation>The RUIM card is locked!</translation>
    </message>
    <message>
        <source>RUIM卡不可用！</source>
        <translation>The RUIM card cannot be used!</translation>
    </message>
    <message>
        <source>不能识别的RUIM卡！</source>
        <translation>The RUIM card is not recognised!</translation>
    </message>
</context>
<context>
    <name>SimulateMenu</name>
    <message>
        <source>模拟</source>
        <translation>Simulate</translation>
    </message>
    <message>
        <source>插入上网卡</source>
        <translation>Insert the card</translation>
    </message>
    <message>
        <source>来电：电话簿中的联系人</source>
        <translation>Call from a phone book contact</translation>
    </message>
    <message>
        <source>来电：陌生号码</source>
        <translation>Call from an unknown number</translation>
    </message>
    <message>
        <source>来电：隐藏号码</source>
        <translation>Call from a withheld number</translation>
    </message>
    <message>
        <source>收到短信</source>
        <translation>A message arrives</translation>
    </message>
    <message>
        <source>收到短信：中文和表情</source>
        <translation>A message in Chinese with emoji</translation>
    </message>
    <message>
        <source>收到多条短信</source>
        <translation>Several messages arrive</translation>
    </message>
    <message>
        <source>对方接听去电</source>
        <translation>The other party answers</translation>
    </message>
    <message>
        <source>对方挂断电话</source>
        <translation>The other party hangs up</translation>
    </message>
    <message>
        <source>拔出上网卡</source>
        <translation>Pull out the card</translation>
    </message>
</context>
<context>
    <name>SmsRecordParser</name>
    <message>
        <source>不支持的短信参数</source>
        <translation>Unsupported message parameter</translation>
    </message>
    <message>
        <source>未支持的短信属性数据类型！</source>
        <translation>Unsupported message attribute type!</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>发送短信</source>
        <translation>Send message</translation>
    </message>
    <message>
        <source>读取短信</source>
        <translation>Read messages</translation>
    </message>
    <message>
        <source>拨打电话</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>挂断电话</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>拨号上网</source>
        <translation>Connect to the Internet</translation>
    </message>
    <message>
        <source>断开网络</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>通信地址簿</source>
        <translation>Phone book</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>网速监控窗口</source>
        <translation>Speed monitor</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>查看对话</source>
        <translation>Conversations</translation>
    </message>
</context>
<context>
    <name>TrayTip</name>
    <message>
        <source>卡不能使用</source>
        <translation>The card cannot be used</translation>
    </message>
    <message>
        <source>信号：正在检测</source>
        <translation>Signal: checking</translation>
    </message>
    <message>
        <source>信号：%1/8</source>
        <translation>Signal: %1/8</translation>
    </message>
    <message>
        <source>RUIM卡：就绪</source>
        <translation>RUIM card: ready</translation>
    </message>
    <message>
        <source>网络：已连接</source>
        <translation>Network: connected</translation>
    </message>
    <message>
        <source>网络：未连接</source>
        <translation>Network: not connected</translation>
    </message>
    <message>
        <source>未读短信：%1 条</source>
        <translation>Unread messages: %1</translation>
    </message>
</context>
<context>
    <name>UsageAllowance</name>
    <message>
        <source>流量已用完</source>
        <translation>Data allowance used up</translation>
    </message>
    <message>
        <source>剩余流量 %1</source>
        <translation>Data left %1</translation>
    </message>
    <message>
        <source>时间已用完</source>
        <translation>Time allowance used up</translation>
    </message>
    <message>
        <source>剩余时间 %1</source>
        <translation>Time left %1</translation>
    </message>
</context>
<context>
    <name>nb::CMainDlg</name>
    <message>
        <source>设备处于上网状态</source>
        <translation>The card is connected to the Internet</translation>
    </message>
    <message>
        <source>程序的设置参数未正确保存</source>
        <translation>The program&apos;s settings were not saved properly</translation>
    </message>
    <message>
        <source>皮肤设置将在程序下一次启动时生效！</source>
        <translation>The new skin takes effect the next time the program starts!</translation>
    </message>
    <message>
        <source>呼叫无应答！</source>
        <translation>No answer!</translation>
    </message>
    <message>
        <source>设备正忙，请稍后再试</source>
        <translation>The card is busy, please try again later</translation>
    </message>
    <message>
        <source>已断开连接！</source>
        <translation>Disconnected!</translation>
    </message>
    <message>
        <source>程序已退出</source>
        <translation>The program has quit</translation>
    </message>
    <message>
        <source>正在启动</source>
        <translation>Starting up</translation>
    </message>
    <message>
        <source>程序正在启动，请稍后再试</source>
        <translation>The program is starting up, please try again later</translation>
    </message>
    <message>
        <source>程序正在退出</source>
        <translation>The program is quitting</translation>
    </message>
    <message>
        <source>卡不能使用</source>
        <translation>The card cannot be used</translation>
    </message>
    <message>
        <source>没有连接网络</source>
        <translation>Not connected to the Internet</translation>
    </message>
    <message>
        <source>网络已经连接</source>
        <translation>Already connected to the Internet</translation>
    </message>
    <message>
        <source>短信页不可用</source>
        <translation>The message page is not available</translation>
    </message>
    <message>
        <source>短信页上有尚未发送的短信，请先在程序中发送或清除</source>
        <translation>The message page holds a message not yet sent; send or clear it in the program first</translation>
    </message>
    <message>
        <source>短信没有发送</source>
        <translation>The message was not sent</translation>
    </message>
    <message>
        <source>号码 %1 已填入拨号页，请在程序中按“拨打”</source>
        <translation>Number %1 is on the dial pad; press “Call” in the program</translation>
    </message>
    <message>
        <source>拨号连接还不能使用</source>
        <translation>The dial-up connection cannot be used yet</translation>
    </message>
    <message>
        <source>没有断开连接</source>
        <translation>Still connected</translation>
    </message>
    <message>
        <source>通信端口已经失效！请插回上网卡</source>
        <translation>The card&apos;s port has stopped working! Put the card back in</translation>
    </message>
</context>
</TS>
