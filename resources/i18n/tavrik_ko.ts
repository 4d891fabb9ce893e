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
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>텍스트 인식 서비스가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>이미지 파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>텍스트 인식 요청 실패 (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>텍스트 인식 서비스의 응답을 해석할 수 없습니다</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>텍스트 인식 서비스 오류 (%1): %2</translation>
    </message>
</context>
</TS>
