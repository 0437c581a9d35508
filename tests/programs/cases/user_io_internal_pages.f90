program user_io_internal_pages
  ! builds a text page in an array of strings, then parses it back
  implicit none
  character(len=32) :: page(8)
  character(len=32) :: hdr
  character(len=8) :: words(4)
  character(len=5) :: cells(3,2)
  integer :: i, j, n, vals(8), ios
  real :: r(4)
  page = repeat('.', 32)
  write(page, '(A,I4/A,F8.3/(2I5))') 'count', 3, 'ratio', 0.125, (i, i*i, i = 1, 4)
  do i = 1, size(page)
    write(*,'(I2,1X,"[",A,"]")') i, page(i)
  end do
  read(page(3:6), '(2I5)') vals
  write(*,'(8I4)') vals
  ! list-directed read across the elements of an array of strings
  page = ' '
  page(1) = '10 20'
  page(2) = '30, 40 /'
  page(3) = '50'
  vals = 0
  read(page, *) vals
  write(*,'(8I4)') vals
  ! list-directed write into one string
  write(hdr, *) 'n=', 5, .true.
  write(*,'("[",A,"]")') hdr
  ! end of the internal file
  read(page(1:2), '(I5)', iostat=ios) vals(1:3)
  write(*,'(A,L2)') 'past end', ios < 0
  ! a two-dimensional character array is a file of 6 records
  write(cells, '(I5)') (10*i, i = 1, 6)
  write(*,'(6("<",A,">"))') cells
  read(cells, '(I5)') vals(1:6)
  write(*,'(6I4)') vals(1:6)
  ! a substring and an array element as internal files
  hdr = 'abc 1.5 2.5 3.5 4.5'
  read(hdr(4:), *) r
  write(*,'(4F6.2)') r
  write(hdr(5:12), '(F8.4)') 3.14159
  write(*,'("[",A,"]")') hdr
  ! splitting words with list-directed input
  words = '-'
  hdr = 'alpha beta,gamma'
  read(hdr, *, iostat=ios) words(1:3)
  write(*,'(4(A,"|"))') words
  ! number to text with minimal width and left adjustment
  do j = 1, 3
    n = 7 ** (3*j)
    write(hdr, '(I0)') n
    write(*,'(A,A,A)') 'v=', trim(hdr), ';'
    hdr = adjustl(hdr)
  end do
  ! reading a number that does not fit the internal record width
  write(hdr, '(ES12.5)') 6.02e23
  read(hdr, '(E12.5)') r(1)
  write(*,'(ES14.6)') r(1)
  ! writing too much into one record is an error
  write(words(1), '(I10)', iostat=ios) 5
  write(*,'(A,L2)') 'overflow', ios /= 0
end program user_io_internal_pages
