      PROGRAM RDIO
      REAL*8 D(4), DSUM
      REAL*4 R(3)
      INTEGER*2 I2
      INTEGER*4 N4
      LOGICAL*4 L
      COMPLEX*16 Z
      CHARACTER*20 LINE
      CHARACTER*1 CH(5)
      DIMENSION A(10)
      READ (5,100) (D(I), I = 1, 4)
  100 FORMAT (4F10.3)
      WRITE (6,110) D
  110 FORMAT (1X, 4F12.4)
      READ (5,120) I, J, K
  120 FORMAT (BN, I5, BZ, I5, I5)
      WRITE (6,*) I, J, K
      READ (5,*) R, N4, L, Z
      WRITE (6,130) R, N4, L, Z
  130 FORMAT (1X, 3F8.3, I6, L3, 2F8.3)
      DO 5 I = 1, 10
    5 A(I) = -1.0
      READ (5,*) A(1), A(2), (A(I), I = 3, 6)
      WRITE (6,140) (A(I), I = 1, 6)
  140 FORMAT (1X, 6F7.2)
      READ (5,150) LINE, CH
  150 FORMAT (A20 / 5A1)
      WRITE (6,160) LINE, CH(5), CH(1)
  160 FORMAT (1X, '[', A, ']', 2A2)
      READ (5,170) X, Y
  170 FORMAT (2PF10.2, 0PE10.2)
      WRITE (6,*) X, Y
      DSUM = 0.0D0
      N = 0
   10 READ (5, *, END=20, ERR=30) XV
      N = N + 1
      DSUM = DSUM + XV
      GO TO 10
   20 WRITE (6,180) N, DSUM
  180 FORMAT (' READ', I3, ' VALUES, SUM', F10.3)
      GO TO 40
   30 WRITE (6,*) 'ERR AT', N
   40 I2 = 32000
      I2 = I2 + 700
      WRITE (6,*) 'I2', I2
      WRITE (LINE, 190) 3.25, 17
  190 FORMAT (F6.2, '/', I4.3)
      WRITE (6,*) LINE
      OPEN (11, STATUS='SCRATCH', FORM='UNFORMATTED')
      WRITE (11) D, R
      WRITE (11) N4
      REWIND 11
      READ (11) D(4), D(3)
      READ (11) N
      CLOSE (11)
      WRITE (6,*) D(3), D(4), N
      OPEN (12, STATUS='SCRATCH', ACCESS='DIRECT', RECL=16,
     &      FORM='UNFORMATTED')
      DO 50 I = 1, 5
   50 WRITE (12, REC=I) DBLE(I), I * 10
      READ (12, REC=3) DSUM, N
      WRITE (6,*) 'REC3', DSUM, N
      END
