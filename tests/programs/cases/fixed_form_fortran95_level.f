C     Fixed form gets the Fortran 95 level from zt95 by default: G and E
C     editing as Fortran 95 gives them, and DATE_AND_TIME is intrinsic.
      PROGRAM LL
      CHARACTER*8 D
      REAL X
      X = 0.0
      WRITE (6, '(1X, G12.4)') X
      WRITE (6, '(1X, E12.4)') 1.5
      WRITE (6, '(1X, 1PE12.4)') -2.5E-3
      CALL DATE_AND_TIME(D)
      WRITE (6, '(1X, I2)') LEN_TRIM(D)
      END
