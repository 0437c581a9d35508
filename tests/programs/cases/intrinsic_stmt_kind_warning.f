C     Specific intrinsics named in INTRINSIC statements and given an
C     argument of another kind: the warning names the intrinsic.
      PROGRAM IKWARN
      INTRINSIC DSQRT, DABS, ALOG
      REAL X
      DOUBLE PRECISION D
      X = 2.25
      D = 100.0D0
      WRITE(6,'(1X,F10.4)') DSQRT(X)
      WRITE(6,'(1X,F10.4)') DABS(-X)
      WRITE(6,'(1X,F10.4)') ALOG(D)
      WRITE(6,'(1X,F10.4)') SQRT(X)
      END
