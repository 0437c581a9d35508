! Internal READ and WRITE statements where a label begins: the first
! statement of a DO body, a branch target, a labelled DO's terminal statement.
program internal_io_in_loops
  implicit none
  character(len=8) :: field
  character(len=4) :: cells(3)
  integer :: i, j, k, total
  total = 0
  do i = 1, 3
    write(field, '(I8)') i * 7
    read(field, *) k
    total = total + k
  end do
  print '(A,I4,I3)', 'counted', total, i
  field = '  12'
  do i = 1, 3
    read(field, '(I4)') k
    total = total + k
  end do
  print '(A,I4)', 'read first', total
  j = 0
  do while (j < 4)
    write(cells(mod(j, 3) + 1), '(I4)') j
    j = j + 1
  end do
  print '(A,3A4)', 'while', cells
  k = 0
  goto 10
  k = 99
10 write(field, '(A,I2)') 'to', k
  print '(A)', field
  do 20 i = 1, 2
20 write(cells(i), '(I4)') -i
  print '(A,3A4,I3)', 'terminal', cells, i
end program internal_io_in_loops
