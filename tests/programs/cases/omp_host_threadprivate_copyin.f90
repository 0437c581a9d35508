! COPYIN in an internal procedure of THREADPRIVATE variables and COMMON
! block members its host reaches: the host's own and those the host has
! from a module. Every thread starts from the master's values.
module tp_host_module
  integer, save :: c
  integer :: a
  common /blk/ a
!$omp threadprivate(c, /blk/)
end module

program host_tp_copyin
  use omp_lib
  use tp_host_module
  implicit none
  integer :: res(0:7), n, b
  integer :: d
  common /own/ b
!$omp threadprivate(/own/, d)
  n = omp_get_max_threads()
  c = 3
  a = 4
  b = 10
  d = 20
  call inner
  print *, all(res(0:n-1) == 37)
  call other
contains
  subroutine inner
    res = -1
!$omp parallel copyin(c, a, b, d)
    res(omp_get_thread_num()) = c + a + b + d
!$omp end parallel
  end subroutine
end program

subroutine other
  use omp_lib
  use tp_host_module
  implicit none
  integer :: res(0:7)
  c = 5
  a = 6
  call deeper
  print *, all(res(0:omp_get_max_threads()-1) == 11)
contains
  subroutine deeper
    res = -1
!$omp parallel copyin(a, c)
    res(omp_get_thread_num()) = c + a
!$omp end parallel
  end subroutine
end subroutine
