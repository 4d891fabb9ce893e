<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Cửa sổ nhật ký</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Xuất ra cửa sổ</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Xuất ra tệp</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Xuất ra Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Xóa nhật ký</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Thiết bị chưa kết nối, chưa thể dùng giọng nói</translation>
    </message>
</context>
</TS>
