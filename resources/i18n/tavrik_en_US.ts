<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AKeySetting</name>
    <message>
        <source>AI大模型</source>
        <translation>AI model</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Voice input</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Voice assistant</translation>
    </message>
    <message>
        <source>截屏翻译</source>
        <translation>Translate screenshot</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>返回桌面</source>
        <translation>Show desktop</translation>
    </message>
    <message>
        <source>一键百度</source>
        <translation>Open search</translation>
    </message>
    <message>
        <source>一键打开网页</source>
        <translation>Open web page</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Custom key</translation>
    </message>
    <message>
        <source>长按</source>
        <translation>Long press</translation>
    </message>
    <message>
        <source>短按</source>
        <translation>Short press</translation>
    </message>
</context>
<context>
    <name>AiSetting</name>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>语音识别设置</source>
        <translation>Speech recognition</translation>
    </message>
    <message>
        <source>识别带标点</source>
        <translation>Add punctuation</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Source language</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Voice search</translation>
    </message>
    <message>
        <source>搜索引擎</source>
        <translation>Search engine</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation>Input mode</translation>
    </message>
    <message>
        <source>百度</source>
        <translation>Baidu</translation>
    </message>
    <message>
        <source>谷歌</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>必应</source>
        <translation>Bing</translation>
    </message>
    <message>
        <source>Yahoo</source>
        <translation>Yahoo</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>动态打字模式</source>
        <translation>Live typing</translation>
    </message>
    <message>
        <source>整句输入</source>
        <translation>Whole sentences</translation>
    </message>
</context>
<context>
    <name>CaMainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
</context>
<context>
    <name>CaptureToolBar</name>
    <message>
        <source>提取文字(O)</source>
        <translation>Extract text (O)</translation>
    </message>
    <message>
        <source>翻译(T)</source>
        <translation>Translate (T)</translation>
    </message>
    <message>
        <source>保存到文件(S)</source>
        <translation>Save to file (S)</translation>
    </message>
    <message>
        <source>复制到剪贴板(Enter)</source>
        <translation>Copy to clipboard (Enter)</translation>
    </message>
</context>
<context>
    <name>ColorPanel</name>
    <message>
        <source>填充</source>
        <translation>Fill</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>蓝牙连接已断开，正在重新连接</source>
        <translation>Bluetooth link lost, reconnecting</translation>
    </message>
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
    <name>DialogIns</name>
    <message>
        <source>语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹</source>
        <translation>Voice command + choose a folder path → say the command to open the folder</translation>
    </message>
    <message>
        <source>语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用</source>
        <translation>Voice command + choose an application file (e.g. .exe) → say the command to start the application</translation>
    </message>
    <message>
        <source>语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页</source>
        <translation>Voice command + enter the full address (e.g. https://...) → say the command to open the web page</translation>
    </message>
    <message>
        <source>语音指令和执行目标不能包含“|”</source>
        <translation>The voice command and the target cannot contain “|”</translation>
    </message>
    <message>
        <source>添加个性化指令</source>
        <translation>Add a custom command</translation>
    </message>
    <message>
        <source>添加语音指令</source>
        <translation>Add a voice command</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Select a Directory</source>
        <translation>Select a Directory</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Voice command</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Create</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>识别文字为空</source>
        <translation>No text was recognised</translation>
    </message>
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
        <source>会议转写服务不可用</source>
        <translation>The meeting transcription service is not available</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>+添加指令</source>
        <translation>+Add command</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Voice command</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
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
        <source>低电量警告</source>
        <translation>Low battery</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Only %1% battery left. Please charge soon!</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Model: </translation>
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
        <source>鼠标设置</source>
        <translation>Mouse settings</translation>
    </message>
    <message>
        <source>智能设置</source>
        <translation>Smart settings</translation>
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
        <source>AI大模型</source>
        <translation>AI model</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Meeting minutes</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>AI navigation</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Install Kormo</translation>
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
    <message>
        <source>会议记录出错：%1</source>
        <translation>Meeting recording failed: %1</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>创建会议记录</source>
        <translation>Create meeting record</translation>
    </message>
    <message>
        <source>会议名称</source>
        <translation>Meeting</translation>
    </message>
    <message>
        <source>会议时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>会议内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Database error</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>Cannot open the database file</translation>
    </message>
    <message>
        <source>初始化数据表失败</source>
        <translation>Failed to initialise the data table</translation>
    </message>
</context>
<context>
    <name>MeetingMinutes</name>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Export to Word</source>
        <translation>Export to Word</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>AI Summary</source>
        <translation>AI Summary</translation>
    </message>
    <message>
        <source>Export to word</source>
        <translation>Export to Word</translation>
    </message>
    <message>
        <source>会议实录</source>
        <translation>Meeting minutes</translation>
    </message>
    <message>
        <source>实时会议内容</source>
        <translation>Live meeting transcript</translation>
    </message>
    <message>
        <source>Meeting recording</source>
        <translation>Meeting recording</translation>
    </message>
    <message>
        <source>Conference translation</source>
        <translation>Conference translation</translation>
    </message>
    <message>
        <source>AI会议总结</source>
        <translation>AI meeting summary</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>会议总结服务未配置</source>
        <translation>The meeting summary service is not configured</translation>
    </message>
    <message>
        <source>AI会议总结失败，请稍后重试</source>
        <translation>The AI summary failed, please try again later</translation>
    </message>
    <message>
        <source>导出Word文档</source>
        <translation>Export Word document</translation>
    </message>
    <message>
        <source>Word 文档 (*.doc *.docx)</source>
        <translation>Word documents (*.doc *.docx)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>无法创建文件: </source>
        <translation>Cannot create the file: </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>文档已成功导出到:
</source>
        <translation>The document was exported to:
</translation>
    </message>
    <message>
        <source>会议记录出错：%1</source>
        <translation>Meeting recording failed: %1</translation>
    </message>
    <message>
        <source>翻译失败，会议记录中没有译文：%1</source>
        <translation>Translation failed; the meeting record has no translation: %1</translation>
    </message>
</context>
<context>
    <name>MicrosoftSpeech</name>
    <message>
        <source>录音文件丢失</source>
        <translation>The recording file is missing</translation>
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
</context>
<context>
    <name>PicGoUploader</name>
    <message>
        <source>无法连接图床，请确认 PicGo 正在运行</source>
        <translation>Cannot reach the image host; make sure PicGo is running</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Upload failed</translation>
    </message>
    <message>
        <source>上传失败：%1</source>
        <translation>Upload failed: %1</translation>
    </message>
    <message>
        <source>图床没有响应</source>
        <translation>The image host did not answer</translation>
    </message>
</context>
<context>
    <name>ScreenView</name>
    <message>
        <source>保存图片</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Choose colour</translation>
    </message>
    <message>
        <source>保存失败：无法写入 %1</source>
        <translation>Save failed: cannot write %1</translation>
    </message>
    <message>
        <source>无法写入图片文件</source>
        <translation>Cannot write the image file</translation>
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
    <name>ServiceFailure</name>
    <message>
        <source>无法连接服务，请检查网络连接</source>
        <translation>Cannot reach the service. Please check the network connection.</translation>
    </message>
    <message>
        <source>服务拒绝了访问密钥</source>
        <translation>The service refused the access key.</translation>
    </message>
    <message>
        <source>服务没有及时响应</source>
        <translation>The service did not answer in time.</translation>
    </message>
    <message>
        <source>服务返回了错误</source>
        <translation>The service reported an error.</translation>
    </message>
    <message>
        <source>没有识别到内容</source>
        <translation>Nothing was recognised.</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>语音键设置</source>
        <translation>Voice key</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Translation key</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Assistant key</translation>
    </message>
    <message>
        <source>滚轮键设置</source>
        <translation>Wheel key</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Custom key</translation>
    </message>
    <message>
        <source>AI键</source>
        <translation>AI key</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Voice input</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Voice search</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>检查蓝牙是否打开</source>
        <translation>Check that Bluetooth is on</translation>
    </message>
    <message>
        <source>检查接收器是否被拔出</source>
        <translation>Check that the receiver is plugged in</translation>
    </message>
    <message>
        <source>检查设备是否开机</source>
        <translation>Check that the mouse is switched on</translation>
    </message>
    <message>
        <source>尝试连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key settings</translation>
    </message>
    <message>
        <source>DPI设置</source>
        <translation>DPI</translation>
    </message>
</context>
<context>
    <name>ShortcutLineEdit</name>
    <message>
        <source>按下快捷键...</source>
        <translation>Press a shortcut...</translation>
    </message>
    <message>
        <source>清除快捷键</source>
        <translation>Clear shortcut</translation>
    </message>
</context>
<context>
    <name>StreamingSession</name>
    <message>
        <source>上一段语音的其余部分没有及时识别出来</source>
        <translation>The rest of the previous utterance was not recognised in time</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>通用设置</source>
        <translation>General</translation>
    </message>
    <message>
        <source>硬件信息</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>显示语言</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>软件版本号</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>Start with system</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Logging</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>日志上传</source>
        <translation>Upload log</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>是否同时上传最近一次的录音？录音只用于排查识别问题。</source>
        <translation>Also upload your most recent recording? It is used only to investigate recognition problems.</translation>
    </message>
    <message>
        <source>上传录音</source>
        <translation>Upload recording</translation>
    </message>
    <message>
        <source>不上传</source>
        <translation>Don&apos;t upload</translation>
    </message>
    <message>
        <source>The server is busy. Please try again later.</source>
        <translation>The server is busy. Please try again later.</translation>
    </message>
    <message>
        <source>No log file was detected.</source>
        <translation>No log file was detected.</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Upload </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>succeeded</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>语音识别服务未配置</source>
        <translation>The speech recognition service is not configured</translation>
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
        <translation>Image text translation</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Image text recognition</translation>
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
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>语音翻译设置</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>划词翻译设置</source>
        <translation>Selected-text translation</translation>
    </message>
    <message>
        <source>截图翻译设置</source>
        <translation>Screenshot translation</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Source language</translation>
    </message>
    <message>
        <source>翻译语种</source>
        <translation>Target language</translation>
    </message>
    <message>
        <source>快捷键：Alt+x</source>
        <translation>Shortcut: Alt+x</translation>
    </message>
</context>
<context>
    <name>UpdateDialogue</name>
    <message>
        <source>正在检查...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>检测到有最新的版本：</source>
        <translation>New version available: </translation>
    </message>
    <message>
        <source>已经是最新的了</source>
        <translation>You have the latest version</translation>
    </message>
    <message>
        <source>网络错误：</source>
        <translation>Network error: </translation>
    </message>
    <message>
        <source>更新服务未配置</source>
        <translation>The update service is not configured</translation>
    </message>
    <message>
        <source>检查到新版了</source>
        <translation>A new version was found</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Download now</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>地址错误</source>
        <translation>Invalid download address</translation>
    </message>
    <message>
        <source>无法创建文件</source>
        <translation>Cannot create the file</translation>
    </message>
    <message>
        <source>安装程序未通过签名校验，已删除，不会运行。</source>
        <translation>The installer failed its signature check. It was deleted and will not run.</translation>
    </message>
    <message>
        <source>网络错误：服务器没有响应</source>
        <translation>Network error: the server does not answer</translation>
    </message>
    <message>
        <source>正在校验安装程序的签名...</source>
        <translation>Checking the installer&apos;s signature...</translation>
    </message>
    <message>
        <source>正在启动安装程序...</source>
        <translation>Starting the installer...</translation>
    </message>
    <message>
        <source>无法启动安装程序。已通过签名校验的安装程序保存在：
%1</source>
        <translation>The installer could not be started. The verified installer was saved in:
%1</translation>
    </message>
</context>
<context>
    <name>VoiceInstructions</name>
    <message>
        <source>%1指令执行失败，请检查执行路径</source>
        <translation>The command %1 failed, please check its target</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>VoiceTraAssSetting</name>
    <message>
        <source>请选择</source>
        <translation>Please choose</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Page up</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Page down</translation>
    </message>
    <message>
        <source>显示桌面</source>
        <translation>Show desktop</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Voice input</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Voice translation</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Voice assistant</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>AI</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key settings</translation>
    </message>
    <message>
        <source>单击按键功能</source>
        <translation>Single-click function</translation>
    </message>
    <message>
        <source>长按按键功能</source>
        <translation>Long-press function</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Translation key</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Assistant key</translation>
    </message>
    <message>
        <source>语音键设置</source>
        <translation>Voice key</translation>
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
    <name>WheelSetting</name>
    <message>
        <source>滚轮键设置</source>
        <translation>Wheel key</translation>
    </message>
    <message>
        <source>弹出网址</source>
        <translation>Open the web address</translation>
    </message>
    <message>
        <source>不弹出网址</source>
        <translation>Do not open the web address</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>It seems you did not speak, or the key was held too briefly</translation>
    </message>
</context>
<context>
    <name>XunFeiTranslator</name>
    <message>
        <source>要翻译的文字有 %1 字，超过了翻译服务每次 %2 字的上限，请分段翻译</source>
        <translation>The text to translate has %1 characters, more than the translation service&apos;s limit of %2 per request; please translate it in parts</translation>
    </message>
</context>
<context>
    <name>XunfeiOCR</name>
    <message>
        <source>图片太大：缩小后仍超过文字识别服务的 4 MB 上限</source>
        <translation>The image is too large: even scaled down it exceeds the OCR service&apos;s 4 MB limit</translation>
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
