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
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>장치가 아직 통신하지 않아 음성을 사용할 수 없습니다</translation>
    </message>
</context>
</TS>
