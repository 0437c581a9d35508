      DEFINE FILE 10(5, 1, U, IV), 11 (2,80,E,JV)
      WRITE (10'2) 33
      READ (10 '2, IOSTAT=IOS) I
      FIND (10'4)
      IF (I .GT. 0) FIND (10'5)
      DEFINEFILE 12(1,1,L,KV)
      WRITE (IU'K+1) I, Z'1F', (B'101')
      READ (K'2) X
      READ (IU+1 '2) X
      WRITE (U(J)'K, ERR=100) Y, F(B'1', 'Q'), (Z'F')
      IF (I .GT. 0) FIND ((IU)'N*2)
      PRINT 100, 'A''B'
  100 FORMAT (I2'X', A'Y')
      END
