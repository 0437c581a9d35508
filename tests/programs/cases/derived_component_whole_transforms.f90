! Whole derived-type array components (POINTER and ALLOCATABLE ones) as
! the arrays of PACK, CSHIFT, EOSHIFT, RESHAPE and SPREAD.
program whole_component_transforms
  implicit none
  type pt
    real :: x
    integer :: id
  end type pt
  type holder
    type(pt), pointer :: p(:) => null()
    type(pt), allocatable :: a(:)
  end type holder
  type outer
    type(holder) :: h
  end type outer
  type(holder) :: c
  type(outer) :: o
  type(pt) :: u(4), m(2, 2)
  integer :: i
  allocate(c%p(4), c%a(4), o%h%a(4))
  c%p = (/ (pt(real(i), i), i = 1, 4) /)
  c%a = (/ (pt(real(i), 10 * i), i = 1, 4) /)
  o%h%a = c%a(4:1:-1)
  write (*, '(a,3(f5.1,i3))') 'pack p ', pack(c%p, c%p%x > 1.5)
  u(1:2) = pack(c%a, c%a%x < 3.0)
  write (*, '(a,4i4)') 'pack a ', pack(c%a%id, c%a%x < 3.0), u(1:2)%id
  u = cshift(c%p, 1)
  write (*, '(a,4i4)') 'cshift ', u%id
  u = eoshift(c%a, -1, c%p(1))
  write (*, '(a,4i4)') 'eoshift', u%id
  m = reshape(o%h%a, (/ 2, 2 /), order=(/ 2, 1 /))
  write (*, '(a,4i4)') 'reshape', m%id
  u = cshift(o%h%a, -1)
  write (*, '(a,4i4)') 'nested ', u%id
  m = transpose(reshape(c%p, (/ 2, 2 /)))
  write (*, '(a,4i4)') 'transp ', m%id
  m = spread(c%a(2:3), 1, 2)
  write (*, '(a,4f6.1)') 'spread ', m%x
  m(:, 1) = spread(c%p(3), 1, 2)
  write (*, '(a,4i4)') 'spread1', m%id
end program whole_component_transforms
