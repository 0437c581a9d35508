      PROGRAM FMTT
      CHARACTER*40 F1
      DIMENSION X(7)
      DATA X /1.5, -2.25, 1.0E-5, 123456.7, 0.0, -0.001, 9.9999/
      WRITE (6,'(1X,5HA,B,C,2X,3H''Q'')')
      WRITE (6,100) X
  100 FORMAT (1X, 1P, 2E12.4 / 1X, 2F10.3, 0P, 3F10.3)
      WRITE (6,110) X
  110 FORMAT (1X, 'G:', 4G11.4)
      WRITE (6,120) (I, I = 1, 7)
  120 FORMAT (1X, I3.2, I5.5, :, ' A', 2(I3, :, ','))
      WRITE (6,130) 5, 6
  130 FORMAT (1X, I2, 'X', I2, 'Y', I2, 'Z')
      F1 = '(1X, 3(F6.2, 1X), ''END'')'
      WRITE (6,F1) (X(I), I = 1, 4)
      WRITE (6,140) 12, -12, 0
  140 FORMAT (1X, SP, I4, SS, I4, S, I4, I2.0, '|')
      WRITE (6,150) 3.14159, 3.14159
  150 FORMAT (1X, -1PE12.4, 3PE12.4)
      WRITE (6,160) 1.0E20, 1.0E-20, 0.5
  160 FORMAT (1X, G10.3, G10.3, G10.3)
      WRITE (6,170) 123.456D0, 99999.5, 0.05
  170 FORMAT (1X, F4.0, F7.0, F3.1, TL5, 'TL', T2, 'T')
      WRITE (6,180) 'ABC', 'DEFGHIJ'
  180 FORMAT (1X, A5, '|', A3, '|')
      WRITE (6,190)
  190 FORMAT (1X, 'LINE1' // 1X, 'LINE3' /)
      WRITE (6,200) 1.0D0/3.0D0, 2.0/3.0
  200 FORMAT (1X, D25.17, E16.9)
      END
