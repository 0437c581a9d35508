C     PARAMETER without parentheses: one constant, a list, a typed one,
C     CHARACTER, one used in a bound; PARAMETERS without the blank is a
C     variable.
      PROGRAM PWP
      CHARACTER*(*) TITLE
      INTEGER PARAMETERS
      PARAMETER N = 3
      PARAMETER PI = 3.5, K = N * 2, TITLE = 'OLD'
      REAL X(N)
      PARAMETERS = 7
      X(N) = PI
      WRITE(*,*) N, K, X(N), LEN(TITLE), TITLE, PARAMETERS
      END
