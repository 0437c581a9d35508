! Spreadsheet-like report: column widths measured from the data, formats built in
! CHARACTER variables at run time, row checksums by CRC-32 in INTEGER(4) and INTEGER(8)
module checksum
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
contains
  integer function crc32_4(text)
    character(len=*), intent(in) :: text
    integer :: i, k, c
    integer, parameter :: poly = -306674912   ! z'EDB88320'
    c = not(0)
    do i = 1, len(text)
      c = ieor(c, iachar(text(i:i)))
      do k = 1, 8
        if (iand(c, 1) /= 0) then
          c = ieor(ishft(c, -1), poly)
        else
          c = ishft(c, -1)
        end if
      end do
    end do
    crc32_4 = not(c)
  end function crc32_4

  integer(i8) function crc32_8(text)
    character(len=*), intent(in) :: text
    integer :: i, k
    integer(i8) :: c
    integer(i8), parameter :: poly = 3988292384_i8, mask = 4294967295_i8
    c = mask
    do i = 1, len(text)
      c = ieor(c, int(iachar(text(i:i)), i8))
      do k = 1, 8
        c = ieor(ishft(c, -1), iand(-iand(c, 1_i8), poly))
      end do
    end do
    crc32_8 = iand(not(c), mask)
  end function crc32_8

  character(len=8) function hex8(v)
    integer(i8), intent(in) :: v
    character(len=16), parameter :: digits = '0123456789abcdef'
    integer :: k
    do k = 8, 1, -1
      hex8(k:k) = digits(ibits(v, 4 * (8 - k), 4) + 1:ibits(v, 4 * (8 - k), 4) + 1)
    end do
  end function hex8
end module checksum

program table_runtime_formats
  use checksum
  implicit none
  integer, parameter :: nrow = 5, ncol = 3
  character(len=10) :: names(nrow) = (/ 'hydrogen  ', 'helium    ', 'lithium   ', &
                                        'beryllium ', 'boron     ' /)
  real :: vals(nrow, ncol)
  character(len=9) :: heads(ncol) = (/ 'mass     ', 'density  ', 'melt K   ' /)
  integer :: decs(ncol) = (/ 4, 5, 1 /)
  integer :: wid(ncol), wname, i, j, total
  character(len=80) :: fmt, rowfmt, cell
  character(len=120) :: line
  integer :: c4
  integer(i8) :: c8

  vals(:, 1) = (/ 1.008, 4.0026, 6.94, 9.0122, 10.81 /)
  vals(:, 2) = (/ 0.00008988, 0.0001785, 0.534, 1.85, 2.34 /)
  vals(:, 3) = (/ 14.01, 0.95, 453.69, 1560.0, 2349.0 /)

  wname = maxval(len_trim(names)) + 1
  do j = 1, ncol
    ! width: integer digits + decimals + point + sign room
    wid(j) = max(len_trim(heads(j)), &
                 int(log10(max(1.0, maxval(abs(vals(:, j)))))) + 1 + decs(j) + 2)
  end do
  write (fmt, '(a,i0,a)') '(a', wname, ')'
  write (rowfmt, '(a,i0,a,3(a,i0,a,i0,a),a)') '(a', wname, ',', &
    ('f', wid(j), '.', decs(j), ',', j = 1, ncol), 'a)'
  i = len_trim(rowfmt)
  rowfmt(i-2:i) = ',a)'
  write (*, '(2a)') 'row format: ', trim(rowfmt)

  line = ''
  write (line(1:wname), fmt) 'element'
  total = wname
  do j = 1, ncol
    write (cell, '(a,i0,a)') '(a', wid(j), ')'
    write (line(total+1:total+wid(j)), cell) adjustr(heads(j)(1:min(wid(j), len(heads(j)))))
    total = total + wid(j)
  end do
  write (*, '(a)') trim(line)
  write (*, '(a)') repeat('-', total)
  do i = 1, nrow
    write (line, rowfmt) names(i), vals(i, :), ' |'
    c4 = crc32_4(trim(line))
    c8 = crc32_8(trim(line))
    write (*, '(a,1x,z8.8,1x,a,l2)') trim(line), c4, hex8(c8), &
      iand(int(c4, i8), 4294967295_i8) == c8
  end do
  write (*, '(a)') repeat('-', total)
  write (fmt, '(a,i0,a,i0,a)') '(a', wname, ',f', wid(1), '.3)'
  write (*, fmt) 'mean mass', sum(vals(:, 1)) / nrow

  ! standard check value of CRC-32
  write (*, '(a,z8.8)') 'crc32(123456789) = ', crc32_4('123456789')
  write (*, '(a,a)')    'crc32 via int8    = ', hex8(crc32_8('123456789'))
  write (*, '(a,z8.8)') 'crc32(empty)      = ', crc32_4('')
  write (*, '(a,i0)')   'crc32 of a-z (i8) = ', crc32_8('abcdefghijklmnopqrstuvwxyz')
end program table_runtime_formats
