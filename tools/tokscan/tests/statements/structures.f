      SUBROUTINE S(K)
      STRUCTURE /PT/
        INTEGER X, Y
        UNION
          MAP
            INTEGER*4 I
          END MAP
          MAP
            INTEGER*2 H(2)
          END
     1    MAP
        END UNION
        STRUCTURE INNER
          REAL W
        END STRUC
     1TURE
      END STRUCTURE
      RECORD /PT/ A,
     1  B(3)
      ENUM (KIND=1) COL
        ENUMER
     1ATOR :: RED = 1, GREEN
      END ENUM COL
      DLL_EX
     1PORT :: S
      DLLIMPORT (STDCALL) H
      CHANGEENTRY G
      A.X = B(2).Y + A.INNER.W + A.
     1I
      WRITE (*, *) K == 2, A.X == B(2).Y
      WRITE (*, *) .NOT. K =
     1= 2
      Y = A.I ! a field before a comment
      END
