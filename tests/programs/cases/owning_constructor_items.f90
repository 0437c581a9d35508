! Array constructors of a type with an allocatable component: items that
! are function results, structure constructors, variables, array results
! and array variables, inside implied DOs too, assigned or passed to an
! assumed-shape dummy. Each element of the
! constructor owns its storage (a variable item's is copied, so changing
! the variable later leaves the element alone), and what the elements own
! goes after the statement: 1000 rounds of 8 MB items would exhaust the
! storage otherwise. A structure constructor whose allocatable component
! takes an array value is the value of an array assignment too.
module constructor_boxes
  implicit none
  type box
    integer, allocatable :: v(:)
    integer :: k
  end type box
contains
  function make(n) result(b)
    integer, intent(in) :: n
    type(box) :: b
    integer :: i
    allocate (b%v(n))
    b%v = (/ (10 * n + i, i = 1, n) /)
    b%k = n
  end function make

  function pair() result(r)
    type(box) :: r(2)
    r(1) = make(1)
    r(2) = make(2)
  end function pair

  ! Only the ends are set: the storage is taken, never touched.
  function big(n) result(b)
    integer, intent(in) :: n
    type(box) :: b
    allocate (b%v(n))
    b%v(1) = 1
    b%v(n) = n
    b%k = 0
  end function big

  subroutine show(a)
    type(box), intent(in) :: a(:)
    integer :: i
    do i = 1, size(a)
      print '(i0,":",i0,1x,i0,":",5(1x,i0))', i, a(i)%k, size(a(i)%v), a(i)%v
    end do
  end subroutine show

  subroutine tally(a, total)
    type(box), intent(in) :: a(3)
    integer, intent(inout) :: total
    integer :: i
    do i = 1, 3
      total = total + a(i)%v(size(a(i)%v))
    end do
  end subroutine tally
end module constructor_boxes

program owning_constructor_items
  use constructor_boxes
  implicit none
  type(box) :: c(2), d(3), e(5), a
  integer :: i, round, total
  c = (/ make(2), make(1) /)
  print '(i0,1x,i0)', size(c(1)%v), c(2)%v
  d = (/ (make(i), i = 1, 3) /)
  call show(d)
  ! The elements swap; each keeps storage of its own.
  c = (/ c(2), c(1) /)
  c(1)%v = -1
  call show(c)
  a = make(3)
  d = (/ a, a, box((/ 7, 8 /), 9) /)
  a%v = 0
  call show(d)
  e = (/ pair(), d(3:1:-2), make(4) /)
  call show(e)
  d = (/ make(2), (box((/ i, -i /), i), i = 1, 2) /)
  call show(d)
  ! An assumed-shape dummy's actual.
  call show((/ (make(i), i = 3, 2, -1), a /))
  ! A structure constructor as an array statement's value.
  c = box(d(1)%v, 4)
  call show(c)
  total = 0
  do round = 1, 1000
    call tally((/ big(1000000), (big(500000), i = 1, 2) /), total)
  end do
  print '(i0)', total
end program owning_constructor_items
