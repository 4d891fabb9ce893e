<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>로그 창</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>창으로 출력</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>파일로 출력</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Debug로 출력</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>로그 지우기</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>음성 인식 서비스에 연결할 수 없습니다</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>음성 인식 서비스가 구성되지 않았습니다</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>음성 인식 서비스 연결이 끊어졌습니다</translation>
    </message>
</context>
</TS>
