! The variable after an ATOMIC directive is a scalar: a whole array
! (explicit, assumed-shape, ALLOCATABLE, POINTER), a section, a vector
! subscript or an array-valued component reference is refused; an
! element of each is accepted.
program omp_atomic_array_variables
  type t
    integer :: k(3)
  end type
  integer :: a(4), v(2), i
  integer, allocatable :: al(:)
  integer, pointer :: p(:)
  type(t) :: s(2)
  allocate(al(2), p(3)); al = 0; p = 0; a = 0; v = (/1, 2/); i = 1
  s(1)%k = 0; s(2)%k = 0
  call shaped(a)
!$omp parallel
!$omp atomic
  a(1:2) = a(1:2) + 1
!$omp atomic
  a(v) = a(v) + 1
!$omp atomic
  a = a + 1
!$omp atomic
  al = al * 2
!$omp atomic
  p = p + i
!$omp atomic
  s%k(1) = s%k(1) + 1
!$omp atomic
  s(i)%k = s(i)%k + 1
!$omp atomic
  a(v(1)) = a(v(1)) + 1
!$omp atomic
  al(i) = al(i) * 2
!$omp atomic
  p(i) = p(i) + i
!$omp atomic
  s(i)%k(2) = s(i)%k(2) + 1
!$omp end parallel
contains
  subroutine shaped(d)
    integer :: d(:)
!$omp parallel
!$omp atomic
    d = d + 1
!$omp atomic
    d(2) = d(2) + 1
!$omp end parallel
  end subroutine
end program omp_atomic_array_variables
