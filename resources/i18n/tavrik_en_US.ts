<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>Smart settings</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>Switching the mode needs the device to be reconnected by hand</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Debug information</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connect device</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>The device is connected; disconnecting the current mode</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>Query device information</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>Log window</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>Wheel free-spin on</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>Wheel free-spin off</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Play recording</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>Decode data</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>Test meeting minutes</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>Audio file test</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>Dictation</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>Release dictation</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>Translation dictation</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>Release translation dictation</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Recognised text</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>Key test</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>Key information</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>Write the log to a file</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>Mouse model: %1; connection: %2; sn: %3; battery: %4; firmware: %5; DPI: %6; wheel: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>The device does not answer; please reconnect</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>Connecting the device</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>The device is closed</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>语音输入</source>
        <translation>Voice input</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Voice search</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>AI voice assistant</translation>
    </message>
    <message>
        <source>微软语音识别服务不可用</source>
        <translation>Microsoft speech recognition is not available</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>The meeting transcription service is not available</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>No text was recognised</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>Cloud commands</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Speech Recognition</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice Translation</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Screenshot Recognition</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Screenshot Translation</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Selected Text Recognition</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Selected Text Translation</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key Settings</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Log window</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Output to window</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Output to file</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Output to Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Clear log</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>智能设置</source>
        <translation>Smart settings</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Mouse settings</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Translation settings</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Cloud commands</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Software settings</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>AI navigation</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Meeting minutes</translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>Open settings</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>Open log folder</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>AI model</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Install Kormo</translation>
    </message>
    <message>
        <source>连接模式</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>Battery:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>The cloud services site is not configured</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Updated successfully</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>Update failed. Check the network and try again.</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>Low battery</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Only %1% battery left. Please charge soon!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>AI Client</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>Cloud services</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>The mouse functions stop working after exiting. Exit the program?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>Not now</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>Could not start Kormo. Please run it yourself: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>The installer does not exist: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>Could not start the installer. Please run it yourself: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Start Kormo</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>Meeting minutes</translation>
    </message>
</context>
<context>
    <name>MouseDevice</name>
    <message>
        <source>蓝牙1</source>
        <translation>Bluetooth 1</translation>
    </message>
    <message>
        <source>蓝牙2</source>
        <translation>Bluetooth 2</translation>
    </message>
    <message>
        <source>接收器</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>Text recognition is not configured</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>Cannot read the image file</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>Text recognition request failed (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>The reply of the text recognition service cannot be read</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>The text recognition service reported an error (%1): %2</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Speech recognition language</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Voice translation language</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Screenshot recognition language</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Screenshot translation language</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Selected text language</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Selected text translation language</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>Mouse settings</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>Software settings</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>Cannot connect to the speech recognition service</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>The speech recognition service is not configured</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>The connection to the speech recognition service was interrupted</translation>
    </message>
</context>
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>Recognising speech</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>Image recognition - text translation</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Image recognition - text recognition</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Selected text - translation</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>翻译设置</source>
        <translation>Translation settings</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>Web address not configured</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>The site address of this page is not set. Fill in %1 in service.ini in the program folder, then restart the program.</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>Could not connect to the speech recognition service</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>It seems you did not speak, or the key was held too briefly</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>The device has not connected yet; voice input is unavailable</translation>
    </message>
</context>
</TS>
