! Specifics of a generic name that keywords or an absent OPTIONAL argument
! cannot tell apart are reported (2278); operators take no keywords, and a
! nonoptional dummy or an alternate return more tells specifics apart: no
! message for them.
module genkw
  implicit none
  type num
    integer :: v
  end type
  interface swapped
    module procedure ir, ri
  end interface
  interface maybe
    module procedure one, one_opt
  end interface
  interface more
    module procedure m1, m2
  end interface
  interface operator(+)
    module procedure add_ni, add_in
  end interface
  interface alt
    module procedure alt1, alt2
  end interface
contains
  subroutine ir(x, y)
    integer :: x
    real :: y
    print *, 'ir', x, y
  end subroutine ir
  subroutine ri(y, x)
    integer :: x
    real :: y
    print *, 'ri', y, x
  end subroutine ri
  subroutine one(i)
    integer :: i
    print *, 'one', i
  end subroutine one
  subroutine one_opt(i, k)
    integer :: i
    integer, optional :: k
    print *, 'one_opt', i, present(k)
  end subroutine one_opt
  subroutine m1(i)
    integer :: i
    print *, 'm1', i
  end subroutine m1
  subroutine m2(i, r)
    integer :: i
    real :: r
    print *, 'm2', i, r
  end subroutine m2
  subroutine alt1(i)
    integer :: i
    print *, 'alt1', i
  end subroutine alt1
  subroutine alt2(j, *)
    integer :: j
    print *, 'alt2', j
    return 1
  end subroutine alt2
  function add_ni(a, i) result(c)
    type(num), intent(in) :: a
    integer, intent(in) :: i
    type(num) :: c
    c%v = a%v + i
  end function add_ni
  function add_in(i, a) result(c)
    integer, intent(in) :: i
    type(num), intent(in) :: a
    type(num) :: c
    c%v = 100 * i + a%v
  end function add_in
end module genkw
program generic_keyword_ambiguity
  use genkw
  implicit none
  type(num) :: a
  call swapped(1, 2.0)
  call swapped(3.0, 4)
  call maybe(5, 6)
  call more(7)
  call more(8, 9.0)
  a = num(1) + 2
  print *, a%v
  a = 2 + num(1)
  print *, a%v
  call alt(10)
  call alt(11, *20)
  print *, 'not here'
20 print *, 'returned'
end program generic_keyword_ambiguity
