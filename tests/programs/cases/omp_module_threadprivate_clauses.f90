! A module's THREADPRIVATE variables named by COPYIN and COPYPRIVATE in the
! module's own procedures (and in one contained in one): each thread
! starts from the master's values, and COPYPRIVATE gives every thread the
! value one thread set.
module tp_state
  implicit none
  type pt
    integer :: x, y
  end type
  integer, save :: counter
  real(8), save :: scale(3)
  character(len=6), save :: tag
  type(pt), save :: p(2)
!$omp threadprivate(counter, scale, tag, p)
  integer :: total(10), seen(0:7)
contains
  subroutine run(n)
    integer :: n, i
    total = 0
!$omp parallel do copyin(counter, scale, tag)
    do i = 1, n
      total(i) = i * int(scale(2)) + len_trim(tag) + counter
    end do
!$omp end parallel do
  end subroutine

  subroutine outer
    call inner
  contains
    subroutine inner
      use omp_lib
      seen = -1
!$omp parallel copyin(p, counter)
      seen(omp_get_thread_num()) = p(2)%y + counter
!$omp end parallel
    end subroutine
  end subroutine

  subroutine broadcast
    use omp_lib
    seen = -1
!$omp parallel
!$omp single
    counter = 42
    tag = 'single'
!$omp end single copyprivate(counter, tag)
    seen(omp_get_thread_num()) = counter + len_trim(tag)
!$omp end parallel
  end subroutine
end module

program module_tp_clauses
  use omp_lib
  use tp_state
  implicit none
  integer :: n
  n = omp_get_max_threads()
  counter = 100
  scale = (/ 1d0, 3d0, 5d0 /)
  tag = 'abc'
  call run(10)
  print '(10i4)', total
  p(2)%y = 30
  counter = 2
  call outer
  print *, all(seen(0:n-1) == 32)
  call broadcast
  print *, all(seen(0:n-1) == 48)
end program
