program main
  use texts
  implicit none
  integer :: i, j
  do i = 0, 3
    write(*,'(a,"|",i0)') label(i), len(label(i))
  end do
  write(*,'(a,"|",i0)') all_units(), len(all_units())
  do i = 0, 3
    write(*,'(a,"|",i0)') prefixed(i, 'x  '), len(prefixed(i, 'x  '))
  end do
  do i = 1, 4
    write(*,'(a,"|",i0)') marked(i), len(marked(i))
  end do
  write(*,'(a,"|",i0)') upper_text(), len(upper_text())
  do j = 1, 2
    do i = 1, 2
      write(*,'(a,"|",i0)') cell(i, j), len(cell(i, j))
    end do
  end do
  do i = 0, 3
    write(*,'(a,"|",i0,"|",a,"|",i0)') head3(i), len(head3(i)), tail(i, 4), len(tail(i, 4))
  end do
  write(*,'(a,"|",i0)') trim(spans()), len(spans())
end program main
