program owning_component_constructors
  implicit none
  type u
    integer, allocatable :: v(:)
  end type
  type plain
    integer :: k
  end type
  type t
    type(u), allocatable :: w(:)
    type(u) :: s
    type(plain), allocatable :: q(:)
    integer :: n
  end type
  type(t) :: x, xs(2)
  type(u) :: y, z(3)
  type(plain) :: e
  integer :: i, j
  allocate(y%v(2))
  y%v = (/ 3, 4 /)
  do i = 1, 3
    allocate(z(i)%v(i))
    z(i)%v = i
  end do
  e%k = 5
  ! whole array, scalar variable and constructor values of owning types
  x = t(z, y, (/ e, plain(6) /), 7)
  y%v(1) = 99
  z(2)%v(1) = 98
  call show(x)
  ! a section, an element, items of a constructor; x reassigned
  x = t(z(2:3), z(1), (/ (plain(i), i = 1, 3) /), 8)
  call show(x)
  x = t((/ y, u((/ 1, 2, 3 /)), z(3) /), u((/ 5 /)), (/ plain(1) /), 9)
  y%v(2) = 0
  call show(x)
  ! an actual argument; an element target in a loop
  call show(t(z(1:2), y, (/ e /), 10))
  do i = 1, 2
    xs(i) = t(z(i:3), z(i), (/ (plain(10 * j), j = 1, 2) /), i)
  end do
  xs(2)%w(1)%v(1) = -1
  call show(xs(1))
  call show(xs(2))
contains
  subroutine show(a)
    type(t), intent(in) :: a
    integer :: j
    write (*, '(a,i3,a,i2)', advance='no') 'n', a%n, ' w', size(a%w)
    do j = 1, size(a%w)
      write (*, '(a,5i4)', advance='no') ' |', a%w(j)%v
    end do
    write (*, '(a,5i4)', advance='no') ' s', a%s%v
    write (*, '(a,5i4)') ' q', a%q%k
  end subroutine
end program
