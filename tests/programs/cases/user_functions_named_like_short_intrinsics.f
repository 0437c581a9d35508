C     Old programs name their own functions INT1, JFIX, ISHA, ISHC, ISHL
C     and IBCHNG: without -Nobsfun these are the user's own functions.
      PROGRAM OWNFUN
      INTEGER INT1, JFIX, ISHA, ISHC, ISHL, IBCHNG
      X = 3.7
      I = 12
      WRITE (6,100) INT1(I), JFIX(X), ISHA(I, 2), ISHC(I, 2),
     &              ISHL(I, 2), IBCHNG(I, 3)
  100 FORMAT (1X,6I6)
      END
      INTEGER FUNCTION INT1(I)
      INT1 = I + 1
      END
      INTEGER FUNCTION JFIX(X)
      JFIX = NINT(X * 10.0)
      END
      INTEGER FUNCTION ISHA(I, J)
      ISHA = I * 100 + J
      END
      INTEGER FUNCTION ISHC(I, J)
      ISHC = I * 200 + J
      END
      INTEGER FUNCTION ISHL(I, J)
      ISHL = I * 300 + J
      END
      INTEGER FUNCTION IBCHNG(I, J)
      IBCHNG = -I - J
      END
