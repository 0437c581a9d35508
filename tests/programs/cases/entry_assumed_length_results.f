C     An assumed-length CHARACTER function with ENTRY statements: each
C     entry takes its length from the caller and its own dummy list.
      PROGRAM EALR
      CHARACTER*7 AF
      CHARACTER*3 AG
      CHARACTER*5 AH
      EXTERNAL AF, AG, AH
      PRINT *, '[', AF('X'), ']'
      PRINT *, '[', AG('Y'), ']'
      PRINT *, '[', AH(2, 'PQ'), ']'
      CALL VIA(AF)
      END
      FUNCTION AF(S)
      CHARACTER*(*) AF, AG, AH, S
      AF = S // REPEAT('-', LEN(AF) - 1)
      RETURN
      ENTRY AG(S)
      AG = S // '+'
      RETURN
      ENTRY AH(N, S)
      AH = REPEAT(S, N) // CHAR(48 + LEN(AH))
      END
      SUBROUTINE VIA(F)
      CHARACTER*4 F
      EXTERNAL F
      PRINT *, '[', F('Z'), ']'
      END
