! Exercises the bit toolkit: checksums of known strings, kinds, shifts.
program crc_main
  use bitkit
  implicit none
  character(len=43), parameter :: fox = 'The quick brown fox jumps over the lazy dog'
  integer(i1) :: b1, bytes(6)
  integer(i2) :: h2
  integer(i4) :: w, v(8), g(8)
  integer(i8) :: big
  integer :: k, d, m, y

  write (*, '(a,a)') 'crc32(empty)     = ', hex32(crc32(''))
  write (*, '(a,a)') 'crc32(123456789) = ', hex32(crc32('123456789'))
  write (*, '(a,a)') 'crc32(fox)       = ', hex32(crc32(fox))
  write (*, '(a,a)') 'adler32(Wikipedia)= ', hex32(adler32('Wikipedia'))
  write (*, '(a,i0)') 'adler32(fox) dec = ', adler32(fox)
  write (*, '(a,l1)') 'crc differs on one bit: ', crc32('abc') /= crc32('abd')

  v = (/ 0, 1, 7, 255, 256, -1, huge(w), -huge(w)-1 /)
  write (*, '(a,8(1x,i0))') 'popcount:', popcount(v)
  write (*, '(a,8(1x,l1))') 'parity:  ', parity(v)
  write (*, '(a,i0)') 'sum of popcounts: ', sum(popcount(v))
  write (*, '(a,i0)') 'odd-parity count: ', count(parity(v))

  w = 1
  write (*, '(a,i0)') 'reverse(1)      = ', reverse_bits(w)
  w = 252641535_i4
  write (*, '(a,z8.8)') 'reverse(0F0F00FF) = ', reverse_bits(w)
  write (*, '(a,b32.32)') 'bits of w = ', w

  h2 = 4660_i2
  write (*, '(a,z4.4)') 'swap16(1234) = ', swap_bytes16(h2)
  h2 = -2_i2
  write (*, '(a,i0)') 'swap16(-2)   = ', swap_bytes16(h2)

  w = pack_fields(21, 12, 2026)
  write (*, '(a,i0,a,a)') 'fat date = ', w, ' = ', bin_string(w, 16)
  d = unpack_field(w, 0, 5); m = unpack_field(w, 5, 4); y = unpack_field(w, 9, 7) + 1980
  write (*, '(a,i2.2,a1,i2.2,a1,i4)') 'unpacked: ', d, '/', m, '/', y

  do k = 1, 8
    v(k) = k - 1
  end do
  g = gray(v)
  write (*, '(a)') 'gray codes:'
  do k = 1, 8
    write (*, '(2x,i1,1x,a3,1x,a3,1x,i1)') v(k), bin_string(v(k), 3), bin_string(g(k), 3), ungray(g(k))
  end do
  write (*, '(a,l1)') 'gray round trip: ', all(ungray(g) == v)
  write (*, '(a,l1)') 'gray neighbours differ by one bit: ', &
       all(popcount(ieor(g(2:8), g(1:7))) == 1)

  ! integer(1) wraps and shifts
  b1 = 127_i1
  write (*, '(a,i0,1x,i0)') 'int1 huge, bit_size: ', huge(b1), bit_size(b1)
  bytes = (/ 1_i1, 2_i1, 4_i1, 8_i1, 16_i1, 64_i1 /)
  write (*, '(a,6(1x,i0))') 'int1 shl1:', ishft(bytes, 1)
  write (*, '(a,6(1x,i0))') 'int1 not :', not(bytes)
  write (*, '(a,6(1x,i0))') 'int1 circ:', ishftc(bytes, 3)
  write (*, '(a,i0)') 'int1 ior reduce: ', ior(ior(bytes(1), bytes(2)), ior(bytes(5), bytes(6)))

  ! 64-bit
  big = ishft(1_i8, 40) + 5_i8
  write (*, '(a,i0)') 'big = ', big
  write (*, '(a,i0)') 'big>>20 = ', ishft(big, -20)
  write (*, '(a,l1,l1)') 'btest big 40,39: ', btest(big, 40), btest(big, 39)
  write (*, '(a,i0)') 'ibits big(38,4) = ', ibits(big, 38, 4)
  write (*, '(a,i0)') 'ibclr big 40 = ', ibclr(big, 40)
  write (*, '(a,i0)') 'ishftc(big,-3,44) = ', ishftc(big, -3, 44)
  write (*, '(a,i0)') 'digits i8: ', digits(big)
end program crc_main
