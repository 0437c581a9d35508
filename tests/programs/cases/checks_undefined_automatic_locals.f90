! -Hu under -Kauto: each entry fills the locals again, and an undefined
! scalar is reported once for the entry, not at each read.
subroutine s(total)
  integer :: total, i, k
  do i = 1, 3
    total = total + 1
    if (k == 0) total = total + 100
  end do
end subroutine
program auto_locals_checked
  integer :: total, j, m
  total = 0
  do j = 1, 2
    call s(total)
    if (m == 0) total = total + 1000
  end do
  print *, total
end program
