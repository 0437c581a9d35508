C     CHARACTER*(*) FUNCTION: the result takes the length the caller
C     declares for it.
      PROGRAM ALPFUN
      CHARACTER*6 CF, R
      CHARACTER*3 S, CG
      EXTERNAL CF, CG
      R = CF('ABC')
      PRINT *, '[', R, ']'
      S = CG(2)
      PRINT *, '[', S, ']'
      END
      CHARACTER*(*) FUNCTION CF(C)
      CHARACTER*(*) C
      CF = C
      END
      CHARACTER*(*) FUNCTION CG(N)
      INTEGER N
      CG = 'XYZW'
      IF (LEN(CG) .NE. 3) CG = 'BAD'
      IF (N .EQ. 2) CG(2:2) = '-'
      END
