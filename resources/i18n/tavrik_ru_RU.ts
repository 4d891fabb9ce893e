<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>Умные настройки</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>После смены режима переподключите устройство вручную</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Отладочная информация</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Подключить устройство</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>Устройство подключено; текущий режим отключается</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>Запросить данные устройства</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>Окно журнала</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>Свободное вращение колеса вкл.</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>Свободное вращение колеса выкл.</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Воспроизвести запись</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>Декодировать данные</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>Проверить протокол встречи</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>Проверка аудиофайла</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>Диктовка</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>Отпустить диктовку</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>Диктовка с переводом</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>Отпустить диктовку с переводом</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Распознанный текст</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>Проверка клавиш</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>Сведения о клавишах</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>Записывать журнал в файл</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>Модель мыши: %1; подключение: %2; sn: %3; заряд: %4; прошивка: %5; DPI: %6; колесо: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>Устройство не отвечает, подключите заново</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>Подключение устройства</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>Устройство закрыто</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Отключить</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>语音输入</source>
        <translation>Голосовой ввод</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Голосовой поиск</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>Голосовой ИИ-помощник</translation>
    </message>
    <message>
        <source>微软语音识别服务不可用</source>
        <translation>Распознавание речи Microsoft недоступно</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>Служба расшифровки встреч недоступна</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>Текст не распознан</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>Облачные команды</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Распознавание речи</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Распознавание снимка экрана</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Перевод снимка экрана</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Распознавание выделенного текста</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Перевод выделенного текста</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Настройка клавиш</translation>
    </message>
</context>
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
    <name>MainWindow</name>
    <message>
        <source>智能设置</source>
        <translation>Умные настройки</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Настройки мыши</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Настройки перевода</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Облачные команды</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Настройки программы</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>AI-навигация</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Протокол встречи</translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>Открыть настройки</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>Открыть папку журнала</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>AI-модель</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Установить Kormo</translation>
    </message>
    <message>
        <source>连接模式</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>Заряд:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Уведомление</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>Сайт облачных сервисов не настроен</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Обновлено</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>Не удалось обновить. Проверьте сеть и повторите попытку.</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>Низкий заряд</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Осталось всего %1% заряда. Зарядите устройство!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Модель: </translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>AI-клиент</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>Облачные сервисы</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Напоминание</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>После выхода функции мыши будут недоступны. Выйти из программы?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>Не сейчас</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>Не удалось запустить Kormo. Запустите вручную: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>Установщик не найден: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>Не удалось запустить установщик. Запустите вручную: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Запустить Kormo</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>Протокол встречи</translation>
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
        <translation>Приёмник</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Неизвестно</translation>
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
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Язык распознавания речи</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Язык голосового перевода</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Язык распознавания снимка</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Язык перевода снимка</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Язык выделенного текста</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Язык перевода выделенного текста</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>Настройки мыши</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>Настройки программы</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>Не удаётся подключиться к службе распознавания речи</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Служба распознавания речи не настроена</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>Соединение со службой распознавания речи прервано</translation>
    </message>
</context>
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>Распознавание речи</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>Распознавание изображения — перевод текста</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Распознавание изображения — распознавание текста</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Выделенный текст — перевод</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Скопировано</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>翻译设置</source>
        <translation>Настройки перевода</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>Адрес веб-страницы не настроен</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>Адрес сайта этой страницы не задан. Укажите %1 в файле service.ini в папке программы и перезапустите программу.</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>Не удалось подключиться к службе распознавания речи</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Похоже, вы ничего не сказали или удерживали клавишу слишком коротко</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Устройство ещё не на связи, голосовой ввод недоступен</translation>
    </message>
</context>
</TS>
