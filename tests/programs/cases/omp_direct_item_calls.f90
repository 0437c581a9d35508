! Direct-access unformatted statements from every thread of a team, their
! items checked one a call (-Hs): each statement keeps the library to
! itself from its first call to its last, so none is refused as recursive.
program omp_direct_item_calls
  implicit none
  integer, parameter :: n = 300
  integer :: i, k, j, v(3), good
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
  print *, good
end program
