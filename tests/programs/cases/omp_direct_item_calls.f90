! Direct-access unformatted statements and INQUIRE(IOLENGTH=) lists from
! every thread of a team, their items checked one a call (-Hs): each
! statement keeps the library to itself from its first call to its last,
! so none is refused as recursive and no IOLENGTH total takes another
! thread's items.
program omp_direct_item_calls
  implicit none
  integer, parameter :: n = 300
  integer :: i, k, j, v(3), good, sized, length, w(20)
  real(8) :: d
  open (11, status='scratch', form='unformatted', access='direct', recl=16)
  good = 0
  do k = 1, 3
!$omp parallel do schedule(dynamic, 1)
    do i = 1, n
      write (11, rec=i) i, -i, i * k, 7
    end do
!$omp parallel do schedule(dynamic, 1) private(j, v) reduction(+:good)
    do i = n, 1, -1
      read (11, rec=i) j, v
      if (j == i .and. v(1) == -i .and. v(2) == i * k .and. v(3) == 7) good = good + 1
    end do
  end do
  close (11)
  sized = 0
  w = 1
  d = 1
!$omp parallel do schedule(dynamic, 1) private(j, k, length) reduction(+:sized)
  do i = 1, n
    k = mod(i, 20) + 1
    inquire (iolength=length) d, (w(j), j = 1, k), i
    if (length == 12 + 4 * k) sized = sized + 1
  end do
  print *, good, sized
end program
