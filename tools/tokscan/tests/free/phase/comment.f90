!Hello
