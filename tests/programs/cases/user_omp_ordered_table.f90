module table_mod
  implicit none
contains
  integer function collatz_len(n)
    integer, intent(in) :: n
    integer :: m
    m = n
    collatz_len = 0
    do while (m /= 1)
      if (mod(m, 2) == 0) then
        m = m / 2
      else
        m = 3*m + 1
      end if
      collatz_len = collatz_len + 1
    end do
  end function collatz_len

  logical function is_prime(n)
    integer, intent(in) :: n
    integer :: d
    is_prime = n >= 2
    d = 2
    do while (d*d <= n .and. is_prime)
      if (mod(n, d) == 0) is_prime = .false.
      d = d + 1
    end do
  end function is_prime
end module table_mod

program user_omp_ordered_table
  use table_mod
  implicit none
  integer :: i, clen, longest, nprime
  integer :: lens(60)
  character(len=5) :: mark
  real :: acc

  longest = 0
  nprime = 0
  write(*,'(a)') '   n  steps prime'
!$omp parallel do ordered private(clen, mark) schedule(static) &
!$omp& reduction(max:longest) reduction(+:nprime)
  do i = 1, 60
    clen = collatz_len(i)
    lens(i) = clen
    longest = max(longest, clen)
    if (is_prime(i)) then
      mark = 'yes'
      nprime = nprime + 1
    else
      mark = 'no'
    end if
!$omp ordered
    if (mod(i, 4) == 1) write(*,'(i4,i7,1x,a)') i, clen, trim(mark)
!$omp end ordered
  end do
!$omp end parallel do
  write(*,'(a,i5)') 'longest', longest
  write(*,'(a,i5)') 'primes', nprime

  ! running sum in order: the ordered block keeps the sequence
  acc = 0.0
!$omp parallel
!$omp do ordered schedule(dynamic, 3)
  do i = 1, 60
!$omp ordered
    acc = acc + 1.0 / real(lens(i) + 1)
    if (mod(i, 15) == 0) write(*,'(a,i3,f12.6)') 'partial', i, acc
!$omp end ordered
  end do
!$omp end do
!$omp end parallel
  write(*,'(a,f12.6)') 'total', acc
end program user_omp_ordered_table
