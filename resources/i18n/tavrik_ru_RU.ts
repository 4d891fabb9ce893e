<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Окно журнала</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Вывод в окно</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Вывод в файл</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Вывод в Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Очистить журнал</translation>
    </message>
</context>
<context>
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>Распознавание текста не настроено</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>Не удаётся прочитать файл изображения</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>Запрос распознавания текста не выполнен (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>Не удаётся разобрать ответ службы распознавания текста</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>Служба распознавания текста сообщила об ошибке (%1): %2</translation>
    </message>
</context>
</TS>
