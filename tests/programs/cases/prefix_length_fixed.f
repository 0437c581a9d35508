C     FUNCTION statements whose CHARACTER*(...) prefix gives the result
C     length as a parenthesised constant or as an expression of a dummy.
      PROGRAM PLFIX
      CHARACTER*5 CG
      CHARACTER*4 CH
      EXTERNAL CG, CH
      INTERFACE
        FUNCTION CN(N)
        INTEGER N
        CHARACTER*(N) CN
        END FUNCTION
      END INTERFACE
      PRINT *, '[', CG(2), '][', CH(1), '][', CN(3), ']'
      PRINT '(I3, 3A)', LEN(CN(7)), '[', CN(7), ']'
      END
      CHARACTER*(5) FUNCTION CG(N)
      INTEGER N
      CG = 'XYZW'
      CG(N:N) = '-'
      END
      CHARACTER*(2+2) FUNCTION CH(N)
      INTEGER N
      CH = 'ABCDEFG'
      END
      CHARACTER*(N) FUNCTION CN(N)
      INTEGER N
      CN = 'PQRSTU'
      IF (LEN(CN) .NE. N) CN = 'BAD'
      END
