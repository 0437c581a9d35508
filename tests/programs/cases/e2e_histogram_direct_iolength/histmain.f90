program e2e_histogram_direct_iolength
  use hist_stats
  implicit none
  integer, parameter :: n = 240, nbins = 8, u = 21
  character(len=4), parameter :: names(3) = (/ 'ALFA', 'BRAV', 'CHAR' /)
  type(sample_rec) :: rec, back
  integer :: reclen, i, k, ios, counts(nbins), under, over, nrec, perm(n), nst(3)
  real(dp) :: vals(n), mean, var, skew, lo, hi, st_mean(3)
  real(dp) :: seedv
  logical :: ex, od
  character(len=16) :: acc, frm
  inquire (iolength=reclen) rec%id, rec%value, rec%station
  print '(a,l2)', 'record length positive:', reclen > 0
  open (u, file='e2e21_hist.dat', access='direct', form='unformatted', recl=reclen, &
        status='replace', action='readwrite', iostat=ios)
  if (ios /= 0) stop 'open failed'
  inquire (unit=u, access=acc, form=frm, opened=od, exist=ex)
  print '(4a,2l2)', trim(acc), ' ', trim(frm), ' ', od, ex
  ! deterministic pseudo data: sums of 4 "uniforms" from a Weyl sequence
  seedv = 0.0_dp
  do i = 1, n
    perm(i) = mod(i * 97, n) + 1          ! write records in a shuffled order
  end do
  do i = 1, n
    rec%id = perm(i)
    rec%value = 0.0_dp
    do k = 1, 4
      seedv = modulo(seedv + 0.6180339887498949_dp, 1.0_dp)
      rec%value = rec%value + seedv
    end do
    rec%value = 2.5_dp * rec%value
    rec%station = names(mod(perm(i), 3) + 1)
    write (u, rec=perm(i), iostat=ios) rec%id, rec%value, rec%station
    if (ios /= 0) stop 'write failed'
  end do
  inquire (unit=u, nextrec=nrec)
  print '(a,i5)', 'nextrec after last write:', nrec
  ! read back in record order, check ids
  do i = 1, n
    read (u, rec=i, iostat=ios) back%id, back%value, back%station
    if (ios /= 0 .or. back%id /= i) then
      print '(a,i5,i5)', 'bad record', i, back%id
      stop 1
    end if
    vals(i) = back%value
  end do
  print '(a)', 'all records read back in order'
  ! reading past the end is an error the program catches
  read (u, rec=n+5, iostat=ios) back%id
  print '(a,l2)', 'read past end fails:', ios /= 0
  call moments(vals, mean, var, skew)
  print '(a,f9.4,a,f9.4,a,f8.4)', 'mean', mean, '  var', var, '  skew', skew
  print '(a,f9.4)', 'median', median(vals)
  print '(a,2f9.4)', 'min/max', minval(vals), maxval(vals)
  lo = 2.0_dp; hi = 8.0_dp
  call histogram(vals, lo, hi, counts, under, over)
  call draw(counts, lo, (hi - lo) / nbins)
  print '(a,i4,a,i4,a,i4)', 'under', under, '  over', over, '  total', sum(counts) + under + over
  ! per-station means by re-reading only the station field and value
  st_mean = 0.0_dp; nst = 0
  do i = n, 1, -1
    read (u, rec=i) back%id, back%value, back%station
    do k = 1, 3
      if (back%station == names(k)) then
        st_mean(k) = st_mean(k) + back%value
        nst(k) = nst(k) + 1
      end if
    end do
  end do
  where (nst > 0) st_mean = st_mean / nst
  do k = 1, 3
    print '(a4,i5,f9.4)', names(k), nst(k), st_mean(k)
  end do
  ! overwrite one record and confirm
  rec%id = -7; rec%value = 99.5_dp; rec%station = 'ZULU'
  write (u, rec=17) rec%id, rec%value, rec%station
  read (u, rec=17) back%id, back%value, back%station
  print '(i4,f7.2,1x,a,a)', back%id, back%value, back%station, '|'
  close (u, status='delete')
  inquire (file='e2e21_hist.dat', exist=ex)
  print '(a,l2)', 'file still exists:', ex
end program e2e_histogram_direct_iolength
