! After an ATOMIC directive an array element or component is x when an
! operand is an element of the same array or has the same components,
! whatever the subscripts; the other operands are not searched. A scalar
! x must not be referenced by the other operand, in a subscript either.
! Only s%n = s%m + 1 and i = i + a(i) are refused.
program omp_atomic_element_forms
  type t
    integer :: n, m
    integer :: v(3)
    logical :: l
  end type
  type(t) :: s, r(4)
  integer :: a(10), b(3,3), i, j, k
  real :: x(5)
  i = 1; j = 2; k = 3; a = 0; b = 0; x = 0
  s = t(1, 2, 0, .false.); r = s
!$omp parallel
!$omp atomic
  a(i) = a(j) + 1
!$omp atomic
  a(i) = a(i) + a(j)
!$omp atomic
  s%n = s%m + 1
!$omp atomic
  s%n = s%m + s%n
!$omp atomic
  a(i) = a(i) + a(i)
!$omp atomic
  a(i) = 1 + a(i)
!$omp atomic
  b(i,j) = b(j,i) * 2
!$omp atomic
  b(i,j) = b(i,j) - b(j,i)
!$omp atomic
  a(i) = a(i+1) + 1
!$omp atomic
  a(2*i-1) = a(2*i-1) / 2
!$omp atomic
  r(i)%n = r(j)%n + 1
!$omp atomic
  r(i)%n = r(i)%n + r(j)%n
!$omp atomic
  s%v(i) = s%v(j) + 1
!$omp atomic
  s%v(i) = s%v(i) + s%v(j)
!$omp atomic
  a(i) = a(i) + sum(a)
!$omp atomic
  a(abs(i)) = a(abs(i)) + 1
!$omp atomic
  s%n = s%n + f(s)
!$omp atomic
  s%n = s%n * f(r(1))
!$omp atomic
  x(i) = max(x(j), 2.0)
!$omp atomic
  x(i) = max(x(i), 2.0, x(j))
!$omp atomic
  i = i + a(i)
!$omp atomic
  i = i + a(j)
!$omp atomic
  r(i)%v(k) = r(i)%v(k) + r(i)%v(k)
!$omp atomic
  r(i)%v(k) = ior(2, r(i)%v(k))
!$omp atomic
  a(a(i)) = a(a(i)) + a(i)
!$omp atomic
  s%l = s%l .or. r(1)%l
!$omp atomic
  a(pick(i)) = a(pick(j)) + 1
!$omp atomic
  a(pick(i)) = a(pick(i)) + 1
!$omp end parallel
  print *, a(1)
contains
  integer function f(q)
    type(t) :: q
    f = q%n
  end function
  pure integer function pick(n)
    integer, intent(in) :: n
    pick = n + 1
  end function
end program omp_atomic_element_forms
