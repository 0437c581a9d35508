! Static storage of a type with default initialization that takes 512 bytes
! or more, beside initialised scalars: a module's PRIVATE array, a main
! program's array, a SAVE array of a subroutine, and the initial image of a
! large type that a procedure's local variable is set from at each call and
! that ALLOCATE copies.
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

subroutine fresh()
  implicit none
  type big
    real :: w(200) = 1.5
    integer :: k = 3
  end type big
  type(big) :: b
  integer, save :: calls = 11
  calls = calls + 1
  print '(2I4,F8.1)', calls, b%k, sum(b%w)
  b%k = -1
end subroutine fresh

program main
  use token_store
  implicit none
  type pair
    integer :: a = -1
    integer :: b = 2
  end type pair
  type(pair) :: table(100)
  type image
    integer :: pixels(150) = 5
  end type image
  type(image), allocatable :: frames(:)
  integer :: first = 11, second = 22
  call show_store()
  call show_store()
  call counted()
  call counted()
  call fresh()
  call fresh()
  print '(2I4,2I4,2I4)', first, second, table(1), table(100)
  print '(I0)', sum(table%a) + sum(table%b)
  allocate (frames(2))
  print '(I0,1X,I0)', sum(frames(1)%pixels), frames(2)%pixels(150)
end program main
