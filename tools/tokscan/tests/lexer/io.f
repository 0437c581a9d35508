      READ (UNIT=5, FMT=*, IOSTAT=IOS) A, B
      READ *, X
      READ 100, X
      READ (5, 100) (A(I), I = 1, 10)
      WRITE (6, '(A)') 'AB' 'CD'
      WRITE (*, *) X
      PRINT *, 'HELLO', X
      PRINT 100, X
      OPEN (10, FILE='X', STATUS='OLD', FLEN=10,
     1  CARRIAGECONTROL='LIST')
      CLOSE (10)
      REWIND 10
      BACKSPACE (UNIT=10)
      INQUIRE (FILE='A', EXIST=L, FOO=1)
  100 FORMAT (I5.3, 2X, 'A', E12.4E2, /)
  200 FORMAT (1X, 2(F8.2, 1X), A, BN, TL5, 2PE10.3, 5HHELLO, I5,)
  300 FORMAT ()
      END
