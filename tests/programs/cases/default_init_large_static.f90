! Static arrays of a type with default initialization that take 512 bytes
! or more, beside initialised scalars: a module's PRIVATE variable, a main
! program's variable and a SAVE variable of a subroutine.
module token_store
  implicit none
  private
  public :: show_store
  type token
    character(len=1) :: kind = 'k'
    real(8) :: value = 1.5d0
    character(len=1) :: op = 'o'
  end type token
  type(token), save :: toks(50)
  integer, save :: ntok = 7, pos = 9
contains
  subroutine show_store()
    print '(2I4,1X,A,F6.2,1X,A)', ntok, pos, toks(50)%op, toks(50)%value, toks(1)%kind
    toks(50)%op = 'z'
    ntok = ntok + 1
  end subroutine show_store
end module token_store

subroutine counted()
  implicit none
  type cell
    integer :: hits = 3
    real :: weight(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  end type cell
  type(cell), save :: grid(40)
  integer :: calls = 100
  calls = calls + 1
  grid(calls - 100)%hits = grid(calls - 100)%hits + calls
  print '(I5,3I6,F6.1)', calls, grid(1)%hits, grid(2)%hits, grid(40)%hits, sum(grid(40)%weight)
end subroutine counted

program main
  use token_store
  implicit none
  type pair
    integer :: a = -1
    integer :: b = 2
  end type pair
  type(pair) :: table(100)
  integer :: first = 11, second = 22
  call show_store()
  call show_store()
  call counted()
  call counted()
  print '(2I4,2I4,2I4)', first, second, table(1), table(100)
  print '(I0)', sum(table%a) + sum(table%b)
end program main
