C     MOD, SIGN, DIM, MIN, MAX and MODULO take INTEGER and REAL arguments:
C     a COMPLEX argument is refused at the reference.
      PROGRAM CXARGS
      COMPLEX Z
      COMPLEX*16 ZD
      Z = (1.0, 2.0)
      ZD = (3.0D0, -1.0D0)
      X = MOD(Z, Z)
      X = SIGN(ZD, 1.0D0)
      X = DIM(Z, (0.5, 0.5))
      X = MIN(1.0, Z)
      X = MAX(ZD, ZD, ZD)
      X = MODULO(Z, 2.0)
      X = MOD(2.5, 1.0) + SIGN(1.0D0, -2.0D0) + DIM(3, 1) + MIN(1, 2, 0)
      END
