! The same derived-type features written in the other forms a program
! may use: TYPE :: name with END TYPE name, TYPE (name) with a blank,
! capitals and mixed case, END INTERFACE with the generic's name, defined
! operators spelt with blanks and in capitals, MODULE PROCEDURE lists over
! continuation lines, PUBLIC statements after the interfaces, components
! declared with DIMENSION and initial values, and a local POINTER
! initialised to NULL() (implicitly SAVEd).
MODULE Spelling_Mod
  IMPLICIT NONE
  PRIVATE
  TYPE :: Money
    INTEGER :: Units = 0
    INTEGER, DIMENSION(3) :: History = (/ 0, 0, 0 /)
  END TYPE Money
  TYPE, PUBLIC :: Wallet
    TYPE (Money) :: Cash
    CHARACTER (LEN = 6) :: Owner = 'nobody'
  END TYPE Wallet
  INTERFACE Operator ( .Plus. )
    MODULE PROCEDURE Add_Money, &
                     Add_Units, &
                     Add_Wallet
  END INTERFACE
  INTERFACE Describe
    MODULE PROCEDURE Describe_Money
    MODULE PROCEDURE Describe_Wallet
  END INTERFACE Describe
  INTERFACE ASSIGNMENT ( = )
    MODULE PROCEDURE From_Int
  END INTERFACE
  PUBLIC :: Money, OPERATOR(.PLUS.), Describe, Assignment(=), Counter
CONTAINS
  FUNCTION Add_Money(A, B) RESULT(C)
    TYPE(Money), INTENT(IN) :: A, B
    TYPE(Money) :: C
    C%Units = A%Units + B%Units
    C%History = (/ A%History(2:3), C%Units /)
  END FUNCTION Add_Money
  FUNCTION Add_Units(A, N) RESULT(C)
    TYPE(Money), INTENT(IN) :: A
    INTEGER, INTENT(IN) :: N
    TYPE(Money) :: C
    C = A .plus. Money(N, (/ 0, 0, 0 /))
  END FUNCTION Add_Units
  FUNCTION Add_Wallet(W, A) RESULT(V)
    TYPE (Wallet), INTENT(IN) :: W
    TYPE (Money), INTENT(IN) :: A
    TYPE (Wallet) :: V
    V = W
    V%Cash = W%Cash .PLUS. A
  END FUNCTION Add_Wallet
  SUBROUTINE From_Int(M, N)
    TYPE(Money), INTENT(OUT) :: M
    INTEGER, INTENT(IN) :: N
    M%Units = N
  END SUBROUTINE From_Int
  SUBROUTINE Describe_Money(M)
    TYPE(Money), INTENT(IN) :: M
    WRITE (*, '(A,I6,A,3I6)') 'money', M%Units, ' history', M%History
  END SUBROUTINE Describe_Money
  SUBROUTINE Describe_Wallet(W)
    TYPE(Wallet), INTENT(IN) :: W
    WRITE (*, '(A,A,A)', ADVANCE='NO') 'wallet of ', W%Owner, ': '
    CALL Describe(W%Cash)
  END SUBROUTINE Describe_Wallet
  INTEGER FUNCTION Counter()
    TYPE(Money), POINTER :: Kept => NULL()
    IF (.NOT. ASSOCIATED(Kept)) THEN
      ALLOCATE(Kept)
    END IF
    Kept%Units = Kept%Units + 1
    Counter = Kept%Units
  END FUNCTION Counter
END MODULE Spelling_Mod

program spelling_forms
  use spelling_mod
  implicit none
  type(money) :: m, n
  type(wallet) :: w
  integer :: i

  m = 5
  n = m .plus. 10
  call describe(n)
  n = n .Plus. n .PLUS. 1
  call describe(n)
  call describe(w)
  w%owner = 'Kim'
  w = w .plus. n
  w = w .plus. m
  call describe(w)
  do i = 1, 3
    write (*, '(a,i0)', advance='no') ' count=', counter()
  end do
  write (*, *)
end program spelling_forms
