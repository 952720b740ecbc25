<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>skin</name>
    <message>
        <source>CDMA2000 1X 无线数据卡</source>
        <translation>CDMA2000 1X data card</translation>
    </message>
    <message>
        <source>RUIM卡不可用</source>
        <translation>RUIM card not available</translation>
    </message>
    <message>
        <source>上网</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>信号强度</source>
        <translation>Signal strength</translation>
    </message>
    <message>
        <source>关闭当前页面</source>
        <translation>Close this page</translation>
    </message>
    <message>
        <source>写短信</source>
        <translation>Write SMS</translation>
    </message>
    <message>
        <source>减小音量</source>
        <translation>Turn the volume down</translation>
    </message>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
    <message>
        <source>回到主页</source>
        <translation>Back to the home page</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>增大音量</source>
        <translation>Turn the volume up</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>打开帮助</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>打开通信地址簿</source>
        <translation>Open the phone book</translation>
    </message>
    <message>
        <source>打电话</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>拨号连接无线数据网络</source>
        <translation>Connect to the wireless data network</translation>
    </message>
    <message>
        <source>拨打语音电话</source>
        <translation>Make a voice call</translation>
    </message>
    <message>
        <source>挂断</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>挂断或拒接</source>
        <translation>Hang up or reject the call</translation>
    </message>
    <message>
        <source>接听</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>接听来电</source>
        <translation>Answer the incoming call</translation>
    </message>
    <message>
        <source>收短信</source>
        <translation>Read SMS</translation>
    </message>
    <message>
        <source>数据连接已建立</source>
        <translation>Data connection established</translation>
    </message>
    <message>
        <source>新短信</source>
        <translation>New SMS</translation>
    </message>
    <message>
        <source>无线数据卡已就绪  ·  语音 · 短信 · 上网</source>
        <translation>Data card ready  ·  Voice · SMS · Internet</translation>
    </message>
    <message>
        <source>最小化到通知区域</source>
        <translation>Minimise to the notification area</translation>
    </message>
    <message>
        <source>有新短消息，点击阅读</source>
        <translation>New message: click to read it</translation>
    </message>
    <message>
        <source>来电</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>查看短信、通话和上网记录</source>
        <translation>View message, call and Internet history</translation>
    </message>
    <message>
        <source>编写并发送短消息</source>
        <translation>Write and send a message</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>语音通话 · 短消息 · 无线上网</source>
        <translation>Voice calls · Messages · Wireless Internet</translation>
    </message>
    <message>
        <source>读取卡上的短消息</source>
        <translation>Read the messages on the card</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>通讯录</source>
        <translation>Phone book</translation>
    </message>
    <message>
        <source>铃声、皮肤和拨号设置</source>
        <translation>Ring tones, skin and dial-up settings</translation>
    </message>
    <message>
        <source>音量+</source>
        <translation>Vol +</translation>
    </message>
    <message>
        <source>音量-</source>
        <translation>Vol −</translation>
    </message>
    <message>
        <source>夜色：深邃的炭黑机身点缀青绿色光晕，来电与挂断以发光圆键呈现，双列大按钮便于点按，夜间使用柔和护眼。</source>
        <translation>Night: a deep charcoal body with a teal glow; answer and hang up are glowing round keys, two columns of large buttons are easy to press, and the soft colours rest the eyes at night.</translation>
    </message>
    <message>
        <source>经典：明亮的银白机身配以湛蓝色标题栏，八个彩色图标一目了然，接听与挂断按键醒目易按，适合日常办公使用。</source>
        <translation>Classic: a bright silver body with a deep blue title bar; eight coloured icons are clear at a glance and the answer and hang-up keys stand out, made for everyday office use.</translation>
    </message>
    <message>
        <source>夜色</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>经典</source>
        <translation>Classic</translation>
    </message>
</context>
<context>
    <name>sound</name>
    <message>
        <source>旋律</source>
        <translation>Melody</translation>
    </message>
    <message>
        <source>电子</source>
        <translation>Electronic</translation>
    </message>
    <message>
        <source>经典</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>叮咚</source>
        <translation>Ding-dong</translation>
    </message>
    <message>
        <source>水滴</source>
        <translation>Droplet</translation>
    </message>
</context>
</TS>
