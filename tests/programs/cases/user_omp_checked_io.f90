module label_mod
  implicit none
contains
  function code_of(k) result(s)
    integer, intent(in) :: k
    character(len=6) :: s
    write(s, '(a,i4.4)') 'c-', k
  end function code_of
end module label_mod

program user_omp_checked_io
  use label_mod
  implicit none
  integer, parameter :: n = 300
  character(len=12) :: tags(n), line
  character(len=6) :: code
  real :: vals(n), back(n)
  integer :: i, bad, ios

  ! internal WRITEs and READs in every thread, under the run-time checks
!$omp parallel do private(line, ios, code)
  do i = 1, n
    vals(i) = real(i) * 0.25
    code = code_of(i)
    write(tags(i), '(a,i4.4,a)') 't', i, '/' // code(3:6)
    write(line, '(f8.2)') vals(i)
    read(line, *, iostat=ios) back(i)
    if (ios /= 0) back(i) = -1.0
  end do
!$omp end parallel do

  bad = 0
  do i = 1, n
    code = code_of(i)
    if (tags(i) /= 't' // code(3:6) // '/' // code(3:6)) bad = bad + 1
    if (back(i) /= vals(i)) bad = bad + 1
  end do
  write(*,'(a,i5)') 'mismatches', bad
  write(*,'(3(1x,a))') tags(1), tags(150), tags(n)

  ! external output from a team, one thread at a time and in order
!$omp parallel do ordered schedule(static, 7)
  do i = 1, 60
!$omp ordered
    if (mod(i, 20) == 0) write(*,'(a,i3,1x,a,f8.2)') 'row', i, code_of(i), back(i)
!$omp end ordered
  end do
!$omp end parallel do
end program user_omp_checked_io
