! Two threads of a team pass an internal function of their own activation of
! h at once; each calls its dummy after both have passed theirs.
program omp_pass
  implicit none
  integer :: got(0:1), round
  do round = 1, 3
    got = 0
!$omp parallel num_threads(2)
    call h(round, got)
!$omp end parallel
    print '(a,i2,a,2i6)', 'round', round, ':', got
  end do
end program

subroutine h(round, got)
  use omp_lib
  implicit none
  integer, intent(in) :: round
  integer :: got(0:1)
  integer :: id, v
  id = omp_get_thread_num()
  v = 1000 * round + 100 * (id + 1)
  call pass(mine, id, got)
contains
  integer function mine(i)
    integer, intent(in) :: i
    mine = v + i
  end function
end subroutine

subroutine pass(f, id, got)
  implicit none
  integer, external :: f
  integer, intent(in) :: id
  integer :: got(0:1)
!$omp barrier
  got(id) = f(id)
!$omp barrier
end subroutine
