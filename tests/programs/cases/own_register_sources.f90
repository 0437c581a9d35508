! A source with a register of its own is placed before the gen's other
! sources: taking its register afterwards evicted a source the gen reads,
! and -O3 stopped with SIGSEGV in RA (the program prints nothing).
program own_register_sources
  integer n, a(8), b(8), res(10)
  do i0 = -2, 9, 1
    k2 = mod(k2, 1000)
    k1 = mod(((k2 + ((-9) - i0)) - ((k3 * (2)) + (i0 - i0))), 1000)
    k2 = k1 + a(1 + mod(abs((((k3 * (-2)) - k2) - ((k3 - k1) + k2))), 8))
  end do
  if ((((k3 + 0) - (k2 * (3))) + (-4)) <= k1) then
  end if
  do i0 = 1, 4, -1
    if (((k0 + ((-2) - k0)) + (k0 * (-2))) /= k0) then
    end if
    do i1 = 0, 6, 1
      if ((((k1 + k3) * (-2)) - ((k1 - k1) - (i0 + 1))) <= (((k1 - k3) + (k1 + k1)) - ((k1 * (1)) - (k1 - i0)))) then
      end if
    end do
  end do
  do i0 = 0, 4, 1
    if ((k3 + ((i0 + k2) + k1)) <= 7) then
      if ((((k3 + k1) * (-3)) * (3)) == k3) then
      end if
    end if
  end do
end program
