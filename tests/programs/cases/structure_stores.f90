! Structure constructors assigned to variables and small derived-type
! copies: values that read the target, CHARACTER, nested, array, default
! initialised and POINTER components, dummies and array elements.
module shapes
  implicit none
  type pt
    integer :: x
    real :: y
  end type
  type seg
    type(pt) :: a, b
  end type
  type person
    character(len=8) :: name
    integer :: age
  end type
  type vec
    real :: v(3)
    integer :: n
  end type
  type dflt
    integer :: k = 7
    real :: w = 0.5
  end type
  type node
    integer :: val
    type(node), pointer :: next => null()
  end type
  type big
    real :: r(40)
    integer :: tag
  end type
contains
  subroutine set_dummy(q, k)
    type(pt), intent(inout) :: q
    integer, intent(in) :: k
    q = pt(k, q%y + 1.0)
    q = pt(q%x * 2, real(k))
  end subroutine
  subroutine copy_dummy(to, from)
    type(pt), intent(out) :: to
    type(pt), intent(in) :: from
    to = from
  end subroutine
  function flip(q) result(r)
    type(pt), intent(in) :: q
    type(pt) :: r
    r = pt(-q%x, -q%y)
  end function
end module

program structure_stores
  use shapes
  implicit none
  type(pt) :: q, r, arr(3)
  type(seg) :: s, s2
  type(person) :: p
  type(vec) :: w, w2
  type(dflt) :: d, d2
  type(node), target :: n1, n2
  type(big) :: b1, b2
  integer :: i, k
  real :: y, v(3)

  k = 4
  y = 2.5
  q = pt(3, 1.5)
  print '(i4, f8.3)', q%x, q%y
  q = pt(k + 1, y * 2.0)
  print '(i4, f8.3)', q%x, q%y
  ! The values read the target: the old components are read first.
  q = pt(int(q%y), real(q%x))
  print '(i4, f8.3)', q%x, q%y
  q = pt(q%x + 1, q%y + q%x)
  print '(i4, f8.3)', q%x, q%y
  r = q
  q = pt(r%x, r%y - 1.0)
  print '(i4, f8.3, i4, f8.3)', q%x, q%y, r%x, r%y

  s = seg(q, r)
  print '(2(i4, f8.3))', s%a, s%b
  s = seg(s%b, s%a)
  print '(2(i4, f8.3))', s%a, s%b
  s2 = s
  s2%a%x = 99
  print '(2(i4, f8.3), i4)', s2%a, s2%b, s%a%x

  p = person('ann', 30)
  print '(a, "|", i4)', p%name, p%age
  p = person(p%name(2:3) // 'xyzzy', p%age + 1)
  print '(a, "|", i4)', p%name, p%age

  v = (/ 1.0, 2.0, 3.0 /)
  w = vec(v, 3)
  print '(3f6.1, i4)', w%v, w%n
  w = vec(w%v(3:1:-1), w%n - 1)
  print '(3f6.1, i4)', w%v, w%n
  w2 = w
  w2%v(2) = -1.0
  print '(3f6.1, 3f6.1)', w%v, w2%v

  print '(i4, f6.2)', d%k, d%w
  d = dflt(k, y)
  d2 = d
  print '(i4, f6.2, i4, f6.2)', d%k, d%w, d2%k, d2%w

  n2 = node(20, null())
  n1 = node(10, n2)
  print '(i4, l2, i4)', n1%val, associated(n1%next, n2), n1%next%val
  n2 = n1
  print '(i4, l2)', n2%val, associated(n2%next, n2)

  b1%r = (/ (real(i), i = 1, 40) /)
  b1%tag = 5
  b2 = b1
  print '(2f6.1, i4)', b2%r(1), b2%r(40), b2%tag

  do i = 1, 3
    arr(i) = pt(i, real(i) / 2.0)
  end do
  arr(2) = pt(arr(3)%x, arr(1)%y)
  print '(3(i4, f6.2))', arr
  arr(1) = arr(2)
  print '(3(i4, f6.2))', arr

  call set_dummy(q, 7)
  print '(i4, f8.3)', q%x, q%y
  call copy_dummy(r, q)
  print '(i4, f8.3)', r%x, r%y
  r = flip(r)
  print '(i4, f8.3)', r%x, r%y
  q = q
  print '(i4, f8.3)', q%x, q%y
end program
