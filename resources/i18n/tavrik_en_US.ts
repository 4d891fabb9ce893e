<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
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
</TS>
