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
</TS>
