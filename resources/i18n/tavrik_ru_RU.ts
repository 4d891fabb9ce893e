<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
<context>
    <name>AKeySetting</name>
    <message>
        <source>AI大模型</source>
        <translation>ИИ-модель</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Голосовой ввод</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Помощник</translation>
    </message>
    <message>
        <source>截屏翻译</source>
        <translation>Перевод скриншота</translation>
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
        <translation>Рабочий стол</translation>
    </message>
    <message>
        <source>一键百度</source>
        <translation>Открыть поиск</translation>
    </message>
    <message>
        <source>一键打开网页</source>
        <translation>Открыть сайт</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Настраиваемая клавиша</translation>
    </message>
    <message>
        <source>长按</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <source>短按</source>
        <translation>Короткое нажатие</translation>
    </message>
</context>
<context>
    <name>AiSetting</name>
    <message>
        <source>设置</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>语音识别设置</source>
        <translation>Распознавание речи</translation>
    </message>
    <message>
        <source>识别带标点</source>
        <translation>Расставлять знаки препинания</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Язык распознавания</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Голосовой поиск</translation>
    </message>
    <message>
        <source>搜索引擎</source>
        <translation>Поисковая система</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Ввод текста</translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation>Режим ввода</translation>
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
        <translation>Другая</translation>
    </message>
    <message>
        <source>动态打字模式</source>
        <translation>Ввод по ходу речи</translation>
    </message>
    <message>
        <source>整句输入</source>
        <translation>Целыми фразами</translation>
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
        <translation>Распознать текст (O)</translation>
    </message>
    <message>
        <source>翻译(T)</source>
        <translation>Перевести (T)</translation>
    </message>
    <message>
        <source>保存到文件(S)</source>
        <translation>Сохранить в файл (S)</translation>
    </message>
    <message>
        <source>复制到剪贴板(Enter)</source>
        <translation>Копировать в буфер обмена (Enter)</translation>
    </message>
</context>
<context>
    <name>ColorPanel</name>
    <message>
        <source>填充</source>
        <translation>Заливка</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>蓝牙连接已断开，正在重新连接</source>
        <translation>Связь Bluetooth потеряна, переподключение</translation>
    </message>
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
    <name>DialogIns</name>
    <message>
        <source>语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹</source>
        <translation>Голосовая команда + путь к папке → произнесите команду, чтобы открыть папку</translation>
    </message>
    <message>
        <source>语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用</source>
        <translation>Голосовая команда + файл приложения (например, .exe) → произнесите команду, чтобы запустить приложение</translation>
    </message>
    <message>
        <source>语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页</source>
        <translation>Голосовая команда + полный адрес (например, https://...) → произнесите команду, чтобы открыть страницу</translation>
    </message>
    <message>
        <source>语音指令和执行目标不能包含“|”</source>
        <translation>Голосовая команда и цель не могут содержать «|»</translation>
    </message>
    <message>
        <source>添加个性化指令</source>
        <translation>Добавить свою команду</translation>
    </message>
    <message>
        <source>添加语音指令</source>
        <translation>Добавить голосовую команду</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Select a Directory</source>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Голосовая команда</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Цель</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Приложение</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Создать</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>识别文字为空</source>
        <translation>Текст не распознан</translation>
    </message>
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
        <source>会议转写服务不可用</source>
        <translation>Служба расшифровки встреч недоступна</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>文件夹</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Приложение</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <source>+添加指令</source>
        <translation>+Добавить команду</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Голосовая команда</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Цель</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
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
        <translation>Распознавание снимка</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Перевод снимка</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Распознавание выделения</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Перевод выделения</translation>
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
        <source>低电量警告</source>
        <translation>Низкий заряд</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Осталось всего %1% заряда. Зарядите устройство!</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Понятно</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Модель: </translation>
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
        <source>鼠标设置</source>
        <translation>Настройки мыши</translation>
    </message>
    <message>
        <source>智能设置</source>
        <translation>Умные настройки</translation>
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
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>AI-модель</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Протокол встречи</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>AI-навигация</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Установить Kormo</translation>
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
    <message>
        <source>会议记录出错：%1</source>
        <translation>Ошибка записи встречи: %1</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>创建会议记录</source>
        <translation>Создать запись встречи</translation>
    </message>
    <message>
        <source>会议名称</source>
        <translation>Встреча</translation>
    </message>
    <message>
        <source>会议时间</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>会议内容</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Ошибка базы данных</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>Не удалось открыть файл базы данных</translation>
    </message>
    <message>
        <source>初始化数据表失败</source>
        <translation>Не удалось создать таблицу данных</translation>
    </message>
</context>
<context>
    <name>MeetingMinutes</name>
    <message>
        <source>Copy to clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Export to Word</source>
        <translation>Экспорт в Word</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>AI Summary</source>
        <translation>Сводка ИИ</translation>
    </message>
    <message>
        <source>Export to word</source>
        <translation>Экспорт в Word</translation>
    </message>
    <message>
        <source>会议实录</source>
        <translation>Протокол встречи</translation>
    </message>
    <message>
        <source>实时会议内容</source>
        <translation>Расшифровка встречи</translation>
    </message>
    <message>
        <source>Meeting recording</source>
        <translation>Запись встречи</translation>
    </message>
    <message>
        <source>Conference translation</source>
        <translation>Перевод встречи</translation>
    </message>
    <message>
        <source>AI会议总结</source>
        <translation>Сводка встречи от ИИ</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>会议总结服务未配置</source>
        <translation>Служба сводок встреч не настроена</translation>
    </message>
    <message>
        <source>AI会议总结失败，请稍后重试</source>
        <translation>Не удалось получить сводку, повторите позже</translation>
    </message>
    <message>
        <source>导出Word文档</source>
        <translation>Экспорт документа Word</translation>
    </message>
    <message>
        <source>Word 文档 (*.doc *.docx)</source>
        <translation>Документы Word (*.doc *.docx)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>无法创建文件: </source>
        <translation>Не удалось создать файл: </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>文档已成功导出到:
</source>
        <translation>Документ экспортирован в:
</translation>
    </message>
    <message>
        <source>会议记录出错：%1</source>
        <translation>Ошибка записи встречи: %1</translation>
    </message>
    <message>
        <source>翻译失败，会议记录中没有译文：%1</source>
        <translation>Перевод не удался, в записи встречи нет перевода: %1</translation>
    </message>
</context>
<context>
    <name>MicrosoftSpeech</name>
    <message>
        <source>录音文件丢失</source>
        <translation>Файл записи отсутствует</translation>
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
</context>
<context>
    <name>PicGoUploader</name>
    <message>
        <source>无法连接图床，请确认 PicGo 正在运行</source>
        <translation>Не удаётся подключиться к фотохостингу; убедитесь, что PicGo запущен</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Не удалось загрузить</translation>
    </message>
    <message>
        <source>上传失败：%1</source>
        <translation>Не удалось загрузить: %1</translation>
    </message>
    <message>
        <source>图床没有响应</source>
        <translation>Фотохостинг не отвечает</translation>
    </message>
</context>
<context>
    <name>ScreenView</name>
    <message>
        <source>保存图片</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Выбрать цвет</translation>
    </message>
    <message>
        <source>保存失败：无法写入 %1</source>
        <translation>Не удалось сохранить: нельзя записать %1</translation>
    </message>
    <message>
        <source>无法写入图片文件</source>
        <translation>Не удаётся записать файл изображения</translation>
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
    <name>ServiceFailure</name>
    <message>
        <source>无法连接服务，请检查网络连接</source>
        <translation>Не удаётся подключиться к сервису. Проверьте подключение к сети.</translation>
    </message>
    <message>
        <source>服务拒绝了访问密钥</source>
        <translation>Сервис отклонил ключ доступа.</translation>
    </message>
    <message>
        <source>服务没有及时响应</source>
        <translation>Сервис не ответил вовремя.</translation>
    </message>
    <message>
        <source>服务返回了错误</source>
        <translation>Сервис сообщил об ошибке.</translation>
    </message>
    <message>
        <source>没有识别到内容</source>
        <translation>Ничего не распознано.</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>语音键设置</source>
        <translation>Клавиша голоса</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Клавиша перевода</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Клавиша помощника</translation>
    </message>
    <message>
        <source>滚轮键设置</source>
        <translation>Клавиша колеса</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Настраиваемая клавиша</translation>
    </message>
    <message>
        <source>AI键</source>
        <translation>Клавиша ИИ</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Голосовой ввод</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Голосовой поиск</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>Устройство не подключено</translation>
    </message>
    <message>
        <source>检查蓝牙是否打开</source>
        <translation>Проверьте, включён ли Bluetooth</translation>
    </message>
    <message>
        <source>检查接收器是否被拔出</source>
        <translation>Проверьте, подключён ли приёмник</translation>
    </message>
    <message>
        <source>检查设备是否开机</source>
        <translation>Проверьте, включена ли мышь</translation>
    </message>
    <message>
        <source>尝试连接</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Настройка клавиш</translation>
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
        <translation>Нажмите сочетание клавиш...</translation>
    </message>
    <message>
        <source>清除快捷键</source>
        <translation>Очистить сочетание</translation>
    </message>
</context>
<context>
    <name>StreamingSession</name>
    <message>
        <source>上一段语音的其余部分没有及时识别出来</source>
        <translation>Остаток предыдущей фразы не был распознан вовремя</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>通用设置</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>硬件信息</source>
        <translation>Оборудование</translation>
    </message>
    <message>
        <source>显示语言</source>
        <translation>Язык интерфейса</translation>
    </message>
    <message>
        <source>软件版本号</source>
        <translation>Версия программы</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>Автозапуск</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Запись журнала</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>日志上传</source>
        <translation>Отправить журнал</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>是否同时上传最近一次的录音？录音只用于排查识别问题。</source>
        <translation>Отправить также последнюю запись голоса? Она нужна только для поиска проблем распознавания.</translation>
    </message>
    <message>
        <source>上传录音</source>
        <translation>Отправить запись</translation>
    </message>
    <message>
        <source>不上传</source>
        <translation>Не отправлять</translation>
    </message>
    <message>
        <source>The server is busy. Please try again later.</source>
        <translation>Сервер занят. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>No log file was detected.</source>
        <translation>Файл журнала не найден.</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Отправка </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>выполнена</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>не удалась</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Служба распознавания речи не настроена</translation>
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
        <translation>Перевод изображения</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Текст с изображения</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Перевод выделения</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Скопировано</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>设置</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>语音翻译设置</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>划词翻译设置</source>
        <translation>Перевод выделенного текста</translation>
    </message>
    <message>
        <source>截图翻译设置</source>
        <translation>Перевод снимка экрана</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Язык распознавания</translation>
    </message>
    <message>
        <source>翻译语种</source>
        <translation>Язык перевода</translation>
    </message>
    <message>
        <source>快捷键：Alt+x</source>
        <translation>Сочетание клавиш: Alt+x</translation>
    </message>
</context>
<context>
    <name>UpdateDialogue</name>
    <message>
        <source>正在检查...</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>检测到有最新的版本：</source>
        <translation>Доступна новая версия: </translation>
    </message>
    <message>
        <source>已经是最新的了</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>网络错误：</source>
        <translation>Ошибка сети: </translation>
    </message>
    <message>
        <source>更新服务未配置</source>
        <translation>Служба обновлений не настроена</translation>
    </message>
    <message>
        <source>检查到新版了</source>
        <translation>Найдена новая версия</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Обновления</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>地址错误</source>
        <translation>Неверный адрес загрузки</translation>
    </message>
    <message>
        <source>无法创建文件</source>
        <translation>Не удаётся создать файл</translation>
    </message>
    <message>
        <source>安装程序未通过签名校验，已删除，不会运行。</source>
        <translation>Установщик не прошёл проверку подписи. Он удалён и не будет запущен.</translation>
    </message>
    <message>
        <source>网络错误：服务器没有响应</source>
        <translation>Ошибка сети: сервер не отвечает</translation>
    </message>
    <message>
        <source>正在校验安装程序的签名...</source>
        <translation>Проверка подписи установщика...</translation>
    </message>
    <message>
        <source>正在启动安装程序...</source>
        <translation>Запуск установщика...</translation>
    </message>
    <message>
        <source>无法启动安装程序。已通过签名校验的安装程序保存在：
%1</source>
        <translation>Не удалось запустить установщик. Установщик с проверенной подписью сохранён здесь:
%1</translation>
    </message>
</context>
<context>
    <name>VoiceInstructions</name>
    <message>
        <source>%1指令执行失败，请检查执行路径</source>
        <translation>Команда «%1» не выполнена, проверьте путь</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Открыть</translation>
    </message>
</context>
<context>
    <name>VoiceTraAssSetting</name>
    <message>
        <source>请选择</source>
        <translation>Выберите</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>显示桌面</source>
        <translation>Показать рабочий стол</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Голосовой ввод</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Голосовой перевод</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Голосовой помощник</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>ИИ</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Настройка клавиш</translation>
    </message>
    <message>
        <source>单击按键功能</source>
        <translation>Функция одиночного нажатия</translation>
    </message>
    <message>
        <source>长按按键功能</source>
        <translation>Функция долгого нажатия</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Сочетание</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Клавиша перевода</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Клавиша помощника</translation>
    </message>
    <message>
        <source>语音键设置</source>
        <translation>Клавиша голоса</translation>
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
    <name>WheelSetting</name>
    <message>
        <source>滚轮键设置</source>
        <translation>Клавиша колеса</translation>
    </message>
    <message>
        <source>弹出网址</source>
        <translation>Открывать веб-адрес</translation>
    </message>
    <message>
        <source>不弹出网址</source>
        <translation>Не открывать веб-адрес</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Похоже, вы ничего не сказали или удерживали клавишу слишком коротко</translation>
    </message>
</context>
<context>
    <name>XunFeiTranslator</name>
    <message>
        <source>要翻译的文字有 %1 字，超过了翻译服务每次 %2 字的上限，请分段翻译</source>
        <translation>Текст для перевода содержит %1 символов, больше предела сервиса перевода в %2 за запрос; переведите его по частям</translation>
    </message>
</context>
<context>
    <name>XunfeiOCR</name>
    <message>
        <source>图片太大：缩小后仍超过文字识别服务的 4 MB 上限</source>
        <translation>Изображение слишком большое: даже после уменьшения оно превышает предел сервиса распознавания в 4 МБ</translation>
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
