! Correct calls across external units under -Ha: POINTER and ALLOCATABLE
! dummies with an interface, derived types of one layout (nested, with
! array and POINTER components), array constants, ALLOCATABLE and
! assumed-size actuals large enough: nothing is reported.
module attribute_calls
  implicit none
contains
  subroutine grow(x, n)
    real, allocatable :: x(:)
    integer :: n
    if (allocated(x)) deallocate (x)
    allocate (x(n))
    x = 1.5
  end subroutine grow
  subroutine point(p, t)
    real, pointer :: p(:)
    real, target :: t(:)
    p => t(2:)
  end subroutine point
end module attribute_calls

program checks_attribute_calls_clean
  use attribute_calls
  implicit none
  type inner

    sequence
    integer :: k(3)
  end type inner
  type node

    sequence
    integer :: id
    character(5) :: tag
    type(inner) :: in
    type(node), pointer :: next
  end type node
  integer, parameter :: seven(7) = (/ 1, 2, 3, 4, 5, 6, 7 /)
  real, allocatable :: h(:)
  real, pointer :: p(:)
  real, target :: t(6)
  type(node) :: a, b(2)
  real :: w(9)
  integer :: k
  call grow(h, 4)
  print *, size(h), sum(h)
  t = (/ (real(i_of(k)), k = 1, 6) /)
  call point(p, t)
  print *, size(p), p(1)
  a%id = 1
  a%tag = 'first'
  a%in%k = (/ 1, 2, 3 /)
  nullify (a%next)
  b(1) = a
  b(2) = a
  b(2)%id = 2
  call show_node(a)
  call show_nodes(b)
  call sum_five(seven)
  call sum_five((/ 5, 4, 3, 2, 1, 0 /))
  w = 2.0
  call passes_on(w)
  call grow(h, 9)
  call takes_six(h)
  call passes_on(h)
contains
  integer function i_of(k)
    integer :: k
    i_of = 10 * k
  end function i_of
end program checks_attribute_calls_clean

subroutine show_node(x)
  implicit none
  type inner

    sequence
    integer :: k(3)
  end type inner
  type node

    sequence
    integer :: id
    character(5) :: tag
    type(inner) :: in
    type(node), pointer :: next
  end type node
  type(node) :: x
  print *, x%id, x%tag, x%in%k, associated(x%next)
end subroutine show_node

subroutine show_nodes(x)
  implicit none
  type inner

    sequence
    integer :: k(3)
  end type inner
  type node

    sequence
    integer :: id
    character(5) :: tag
    type(inner) :: in
    type(node), pointer :: next
  end type node
  type(node) :: x(2)
  print *, x(1)%id, x(2)%id, x(2)%in%k(3)
end subroutine show_nodes

subroutine sum_five(k)
  implicit none
  integer, intent(in) :: k(5)
  print *, sum(k)
end subroutine sum_five

subroutine passes_on(x)
  implicit none
  real :: x(*)
  call takes_six(x)
  call takes_six(x(4))
end subroutine passes_on

subroutine takes_six(y)
  implicit none
  real :: y(6)
  print *, sum(y)
end subroutine takes_six
